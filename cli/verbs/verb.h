// What every verb of zelvo shares: its exit statuses, what it runs with and
// the arguments it was given; and each verb's own work, in a file of its own
// (verb_table.cc parses their arguments first).
#pragma once

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"

namespace zelvo::verbs {

enum ExitStatus : int {
  kExitSuccess = 0,
  // Nothing there: no value under the key, no profile, nothing to recover.
  kExitNothingThere = 1,
  // A usage error; nothing was changed.
  kExitUsage = 2,
  // A store that is damaged or cannot be read or written, a folder that
  // cannot be used, a document or file that is not valid.
  kExitFault = 3,
};

struct VerbContext {
  Platform* platform;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Whether standard error is a terminal, where long work shows progress.
  bool err_is_terminal = false;
};

struct VerbArguments {
  std::set<std::string, std::less<>> options;  // the flags given, as "--json"
  // The options given with a value, as "--from" and its FILE.
  std::map<std::string, std::string, std::less<>> values;
  std::vector<std::string> operands;

  bool Has(std::string_view option) const { return options.contains(option); }
  // The value of an option given with one, or null.
  const std::string* Value(std::string_view option) const {
    const auto found = values.find(option);
    return found == values.end() ? nullptr : &found->second;
  }
  // The operand at `index`, or `fallback` when there are fewer.
  const std::string& Operand(size_t index, const std::string& fallback) const {
    return index < operands.size() ? operands[index] : fallback;
  }
};

// "1 entry", "2 entries": a count and what it counts, `one` or `many`.
inline std::string Counted(size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

int RunList(const VerbArguments& arguments, VerbContext& context);
int RunGet(const VerbArguments& arguments, VerbContext& context);
int RunProfile(const VerbArguments& arguments, VerbContext& context);
int RunExport(const VerbArguments& arguments, VerbContext& context);
int RunImport(const VerbArguments& arguments, VerbContext& context);
int RunCheck(const VerbArguments& arguments, VerbContext& context);
int RunRecover(const VerbArguments& arguments, VerbContext& context);
int RunWatch(const VerbArguments& arguments, VerbContext& context);
int RunAdd(const VerbArguments& arguments, VerbContext& context);
int RunRemove(const VerbArguments& arguments, VerbContext& context);
int RunSet(const VerbArguments& arguments, VerbContext& context);
int RunClearProfile(const VerbArguments& arguments, VerbContext& context);

}  // namespace zelvo::verbs
