/*
 * Holds the table of the store verbs (name, synopsis, help, accepted options, operand counts and
 * the function that runs each) and everything that reads it. RunVerb looks a verb up by name and
 * sorts its arguments into options, option values and operands. It then answers --help, checks the
 * operand counts and the exclusive --data/--profile pair, and only then calls the verb's function,
 * turning any exception it throws into a fault exit. IsVerb and SimilarVerb serve the caller's
 * choice between a verb and a library command, and VerbSummaries gives the verb list for the
 * general help text.
 */
#include "cli/verbs/verb_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "cli/verbs/verb.h"

namespace zelvo::verbs {
namespace {

// One row of kVerbs; RunVerb checks every argument against these fields before `run` is reached.
struct Verb {
  std::string_view name;
  std::string_view synopsis;  // what follows the verb
  std::string_view summary;   // one line for zelvo --help
  std::string_view help;      // what --help shows below the usage
  // Flags that take no value, in at most four slots; unused slots stay empty and never match in
  // IsOption.
  std::array<std::string_view, 4> options;
  // Whether it prints stored texts as lines (its help then tells their form).
  bool prints_texts;
  // Bounds on the operand count, checked in RunVerb after parsing; SIZE_MAX lets a verb take any
  // number of operands.
  size_t min_operands;
  size_t max_operands;
  // Called only once the arguments have passed every check, with the parsed options, values and
  // operands.
  int (*run)(const VerbArguments&, VerbContext&);
  // The option that takes a value, the next argument ("--from FILE").
  std::string_view valued_option = {};
};

// Appended below a verb's help only when its prints_texts is true, so one description of the
// escapes serves all such verbs.
constexpr char kTextForm[] =
    "Texts are printed in UTF-8, one a line, with these escapes: \\\\ for a\n"
    "backslash, \\n for a line feed, \\r for a carriage return, \\t for a tab,\n"
    "\\uXXXX for a code unit of any other control character (C0, DEL, C1), of\n"
    "a format character (bidirectional controls, zero-width characters), of a\n"
    "line or paragraph separator and of a surrogate that is not one of a pair.\n"
    "KEY and VALUE operands take the same escapes, so a line printed can be\n"
    "given back. -0 (--null) prints and reads texts as they are, each ended by\n"
    "a NUL byte. --json prints JSON instead (see zelvo(1) for its forms).\n";

// The order of the rows is the order of the lines in VerbSummaries, and on equal distances
// SimilarVerb keeps the earliest row.
const Verb kVerbs[] = {
    {"list",
     "[--json|-0] [PATTERN]",
     "every key of the application data store",
     "Prints every key of the application data store, in the store's order\n"
     "(by UTF-16 code unit); with PATTERN only the keys it matches, as a shell\n"
     "matches a file name (*, ?, [a-z]), ignoring the case of a to z.\n"
     "--json: a JSON array of the keys.\n",
     {"--json", "-0"},
     true,
     0,
     1,
     RunList},
    {"get",
     "[--json|-0] [--exact] KEY|PATTERN",
     "every value under a key, or under the keys a pattern matches",
     "Prints every value under KEY, whole, in the store's order. KEY is found\n"
     "as GETDATA finds it: upper-cased, then exactly, else ignoring the case\n"
     "of a to z; --exact: only the key exactly as stored.\n"
     "When no key is found and KEY holds *, ? or [, it is a PATTERN matched as\n"
     "list matches it, and each value is printed after its key and a tab\n"
     "(-0: the key and the value each ended by a NUL byte). [*] matches a star.\n"
     "--json: a JSON array of the values; for a PATTERN, of {\"key\": K,\n"
     "\"values\": [...]} objects as export writes them.\n"
     "Exit status 1: there is no value under KEY, or no key matches.\n",
     {"--json", "-0", "--exact"},
     true,
     1,
     1,
     RunGet},
    {"add",
     "[--from FILE|-] [-0] KEY [VALUE...]",
     "add values under a key",
     "Adds each VALUE under KEY as ADDDATA adds one (KEY upper-cased, found\n"
     "as GETDATA finds it, the values kept in the store's order, an equal one\n"
     "once), in one save under the data folder's lock. Any text the store can\n"
     "hold may be given, quotes and commas included. --from FILE (or - for\n"
     "standard input) adds one value a line as well (escapes read back), or\n"
     "with -0 each text ended by a NUL byte, as it is.\n",
     {"-0"},
     true,
     1,
     SIZE_MAX,
     RunAdd,
     "--from"},
    {"remove",
     "[--from FILE|-] [-0] KEY [VALUE...]",
     "remove values, or a whole key",
     "Removes each VALUE (compared exactly) from the key that GETDATA would\n"
     "find for KEY; without VALUE, the whole key. One save under the data\n"
     "folder's lock. --from and -0 as for add.\n"
     "Exit status 1: the key is not there, or holds none of the values.\n",
     {"-0"},
     true,
     1,
     SIZE_MAX,
     RunRemove,
     "--from"},
    {"set",
     "FIELD=VALUE...",
     "set fields of the user profile",
     "Sets the fields of the user profile as UPDATEUSER sets its parameters,\n"
     "in one save under the data folder's lock: firstname, lastname, email\n"
     "and member_id take any text (escapes read back), country_id a number\n"
     "and optin 1 or 0. The other fields stay as they are.\n",
     {},
     true,
     1,
     SIZE_MAX,
     RunSet},
    {"clear-profile",
     "",
     "delete the user profile",
     "Deletes the user profile as DELUSER does (a damaged one is kept aside).\n"
     "Exit status 1: there is no profile.\n",
     {},
     false,
     0,
     0,
     RunClearProfile},
    {"profile",
     "[--json]",
     "the user profile",
     "Prints the fields of the user profile: first name, last name, e-mail,\n"
     "country id with its region code, opt-in and member id. --json: a JSON\n"
     "object of them.\n"
     "Exit status 1: there is no profile.\n",
     {"--json"},
     true,
     0,
     0,
     RunProfile},
    {"export",
     "[--data|--profile] [--key PATTERN] [FILE]",
     "both stores as one JSON document",
     "Writes the data store and the user profile (or only one) as one JSON\n"
     "document to FILE, replacing it once it is whole, or to standard output\n"
     "(no FILE, or -). --data leaves the profile out of the document and\n"
     "--profile the data, so that importing it never touches the other store.\n"
     "--key PATTERN: only the entries whose keys it matches (as list matches).\n"
     "A document holding the profile is made readable by its owner only.\n"
     "Nothing is written when a store is damaged or cannot be read.\n",
     {"--data", "--profile"},
     false,
     0,
     1,
     RunExport,
     "--key"},
    {"import",
     "[--replace] [--data|--profile] [FILE]",
     "apply an exported document",
     "Reads a document that export wrote from FILE or standard input (no FILE,\n"
     "or -) and applies it to the stores. The whole document is checked first:\n"
     "one that is not valid changes nothing and is reported with its line and\n"
     "column. Each store is written once, under the data folder's lock.\n"
     "  (merge)     every value is added to its key as ADDDATA adds it; the\n"
     "              profile fields in the document replace the stored ones\n"
     "  --replace   each store in the document becomes exactly its content;\n"
     "              \"profile\": null deletes the profile\n"
     "  --data      apply only the data store; --profile only the profile\n"
     "A store the document leaves out is not touched. A store file that is\n"
     "there but cannot be read is never replaced.\n"
     "Exit status 1: the document holds nothing for the store asked for.\n",
     {"--replace", "--data", "--profile"},
     false,
     0,
     1,
     RunImport},
    {"check",
     "[--json]",
     "whether the store files are sound",
     "Reads data.zd2, user.zu2 and fixed.zfix and tells for each whether it is\n"
     "sound (with its number of entries), missing, damaged (the result code,\n"
     "its text and the offset of the first fault) or unreadable (why); lists\n"
     "the damaged copies kept aside. --json: one JSON object.\n"
     "Exit status 3: a store file is damaged or cannot be read.\n",
     {"--json"},
     false,
     0,
     0,
     RunCheck},
    {"recover",
     "[--dry-run|--list|--discard] [FILE]",
     "salvage a damaged store file",
     "Salvages every entry (data store) or field (profile) whose chunk is\n"
     "whole from a damaged store file and merges it into the current store as\n"
     "ADDDATA and UPDATEUSER would, one save per store. The file is FILE, or\n"
     "else for each store its newest damaged copy kept aside, or the store\n"
     "file itself when it is damaged. Prints what was kept and what was lost.\n"
     "A kept copy once merged is renamed from .damaged- to .recovered- and is\n"
     "never merged again unless named as FILE, so that a value deleted after\n"
     "a recover does not come back with the next one.\n"
     "  --dry-run   print only, write nothing\n"
     "  --list      list the kept copies, each recovered or not recovered\n"
     "  --discard   remove the copies already recovered\n"
     "Exit status 1: nothing to recover (or to list, or to discard).\n",
     {"--dry-run", "--list", "--discard"},
     true,
     0,
     1,
     RunRecover},
    {"watch",
     "[--json]",
     "print changes of the stores as they happen",
     "Prints one line for each change of the stores as other processes make\n"
     "it: a key added or removed, a value added or removed, a profile field\n"
     "changed (old and new), the profile deleted, a store found damaged or\n"
     "unreadable; until interrupted (Ctrl+C, SIGINT, SIGTERM: exit status 0).\n"
     "--json: one JSON object a line.\n",
     {"--json"},
     true,
     0,
     0,
     RunWatch},
};

// Linear search with exact, case-sensitive comparison; nullptr for a word that names no verb.
const Verb* FindVerb(std::string_view name) {
  for (const Verb& verb : kVerbs) {
    if (verb.name == name) return &verb;
  }
  return nullptr;
}

void PrintUsage(const Verb& verb, std::ostream& stream) {
  stream << "Usage: zelvo " << verb.name << ' ' << verb.synopsis << '\n';
}

// Writes the problem, the usage line and a pointer to the verb's --help, all on standard error,
// and gives kExitUsage for the caller to return.
int UsageError(const Verb& verb, const std::string& problem, VerbContext& context) {
  context.err << "zelvo " << verb.name << ": " << problem << '\n';
  PrintUsage(verb, context.err);
  context.err << "Try 'zelvo " << verb.name << " --help'.\n";
  return kExitUsage;
}

// The empty unused slots of the options array are skipped, so an empty word is never accepted as
// an option.
bool IsOption(const Verb& verb, std::string_view word) {
  for (std::string_view option : verb.options) {
    if (!option.empty() && option == word) return true;
  }
  return false;
}

// The name of the required operand at `index` in the synopsis: its words
// outside brackets.
std::string RequiredOperand(const Verb& verb, size_t index) {
  // Brackets may nest, and depth counts them; only characters at depth 0 other than ']' and spaces
  // are collected into words.
  int depth = 0;
  std::string word;
  std::vector<std::string> required;
  // The appended space ends the last word, so a required operand at the very end of the synopsis
  // is also collected. For "[--from FILE|-] [-0] KEY [VALUE...]" the list holds only "KEY".
  for (const char c : std::string(verb.synopsis) + ' ') {
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (c == ' ' && !word.empty()) {
      required.push_back(word);
      word.clear();
    } else if (depth == 0 && c != ']' && c != ' ') {
      word.push_back(c);
    }
  }
  // An index past the required words, which the table does not produce, falls back to the generic
  // word "operand".
  return index < required.size() ? required[index] : "operand";
}

}  // namespace

bool IsVerb(std::string_view word) { return FindVerb(word) != nullptr; }

std::string SimilarVerb(std::string_view word) {
  // Optimal string alignment distance: edits, and swaps of two neighbours.
  const auto distance = [](std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i characters of `a` and the first j of `b`; row
    // and column 0 count pure insertions or deletions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      for (size_t j = 1; j <= b.size(); ++j) {
        d[i][j] = std::min(
            {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // A swap of two neighbours costs one edit, so "lsit" against "list" gives 1 and not 2.
        if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
          d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
      }
    }
    return d[a.size()][b.size()];
  };
  std::string best;
  // Starting at 3 with a strict comparison keeps only verbs at most two edits away and the
  // earliest of equally close ones; with none that close, the text stays empty.
  size_t best_distance = 3;
  for (const Verb& verb : kVerbs) {
    if (const size_t edits = distance(word, verb.name); edits < best_distance) {
      best = verb.name;
      best_distance = edits;
    }
  }
  return best;
}

int RunVerb(std::string_view name, std::span<const std::string> arguments, VerbContext& context) {
  // Unchecked dereference: callers must pass a name that IsVerb accepts, as main does before
  // calling.
  const Verb& verb = *FindVerb(name);
  VerbArguments parsed;
  bool help = false;
  // Options may come before and after the operands; "--" ends them (what
  // follows is an operand even where it begins with "-"), "-" is an operand.
  bool options_ended = false;
  for (size_t next = 0; next < arguments.size(); ++next) {
    const std::string& argument = arguments[next];
    // After "--", every word is an operand; a lone "-" always is one (standard input for --from or
    // a FILE operand); so is any word not starting with '-'.
    if (options_ended || argument == "-" || !argument.starts_with('-')) {
      parsed.operands.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help") {
      help = true;
    } else if (IsOption(verb, argument == "--null" ? "-0" : argument)) {
      parsed.options.insert(argument == "--null" ? "-0" : argument);
    } else if (!verb.valued_option.empty() && argument == verb.valued_option) {
      // The option is the last argument, e.g. "add --from" gives "--from needs a value".
      if (++next == arguments.size()) {
        return UsageError(verb, argument + " needs a value", context);
      }
      parsed.values[argument] = arguments[next];
    } else {
      return UsageError(verb, "unknown option " + argument, context);
    }
  }
  // --help is handled after the whole loop, so an unknown option still fails even beside --help.
  // The operand checks below are skipped: "get --help" without KEY prints the help and succeeds.
  if (help) {
    PrintUsage(verb, context.out);
    context.out << '\n' << verb.help;
    if (verb.prints_texts) context.out << '\n' << kTextForm;
    return kExitSuccess;
  }
  // Names the first required operand that is absent: "get" alone gives "missing KEY|PATTERN".
  if (parsed.operands.size() < verb.min_operands) {
    return UsageError(verb, "missing " + RequiredOperand(verb, parsed.operands.size()), context);
  }
  // Names the first operand beyond the maximum: "list a b" gives "unexpected operand b".
  if (parsed.operands.size() > verb.max_operands) {
    return UsageError(verb, "unexpected operand " + parsed.operands[verb.max_operands], context);
  }
  // Only export and import accept these two flags; for other verbs each one has already been
  // rejected as an unknown option.
  if (parsed.Has("--data") && parsed.Has("--profile")) {
    return UsageError(verb, "--data and --profile exclude each other", context);
  }
  // Any std::exception from a verb ends in kExitFault with a message; out-of-memory is caught
  // first so that it gets its own message.
  try {
    return verb.run(parsed, context);
  } catch (const std::bad_alloc&) {
    // A store or a document too large for this machine's memory.
    context.err << "zelvo " << verb.name << ": out of memory\n";
    return kExitFault;
  } catch (const std::exception& error) {
    // A fault of ours: told, never an abort that leaves a script guessing.
    context.err << "zelvo " << verb.name << ": internal error: " << error.what() << '\n';
    return kExitFault;
  }
}

// One line per row in table order, each indented by two spaces, e.g. "  list" padded with six
// spaces, followed by the summary.
std::string VerbSummaries() {
  std::string lines;
  for (const Verb& verb : kVerbs) {
    std::string name = "  " + std::string(verb.name);
    name.resize(12, ' ');
    lines += name + std::string(verb.summary) + '\n';
  }
  return lines;
}

}  // namespace zelvo::verbs
