// The verbs' own work, each in a file of its own; verbs.cc parses their
// arguments first.
#pragma once

#include "cli/verbs/verb.h"

namespace zelvo::verbs {

int RunList(const VerbArguments& arguments, VerbContext& context);
int RunGet(const VerbArguments& arguments, VerbContext& context);
int RunProfile(const VerbArguments& arguments, VerbContext& context);
int RunExport(const VerbArguments& arguments, VerbContext& context);
int RunImport(const VerbArguments& arguments, VerbContext& context);
int RunCheck(const VerbArguments& arguments, VerbContext& context);
int RunRecover(const VerbArguments& arguments, VerbContext& context);
int RunWatch(const VerbArguments& arguments, VerbContext& context);

}  // namespace zelvo::verbs
