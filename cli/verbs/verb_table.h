// The table of the store administration verbs of zelvo: lower-case words
// beside the library's command words (none of which they are), with their
// usages and options; each verb's arguments are checked against it before
// the verb runs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/verbs/verb.h"

namespace zelvo::verbs {

// Whether `word` names a verb.
bool IsVerb(std::string_view word);

// The verb that `word` is most likely a mistyping of (at most two letters
// added, dropped, changed or swapped), or an empty text.
std::string SimilarVerb(std::string_view word);

// Runs the verb with the arguments that follow it: its exit status.
int RunVerb(std::string_view verb, std::span<const std::string> arguments, VerbContext& context);

// One line per verb, for zelvo --help.
std::string VerbSummaries();

}  // namespace zelvo::verbs
