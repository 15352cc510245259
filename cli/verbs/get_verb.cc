// zelvo get: every value under a key, whole; or under every key a pattern
// matches, each value beside its key.
#include "cli/verbs/json_text.h"
#include "cli/verbs/key_pattern.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/text_output.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"
#include "engine/text.h"

namespace zelvo::verbs {
namespace {

bool HoldsWildcard(std::string_view operand) {
  return operand.find_first_of("*?[") != std::string_view::npos;
}

// Each value beside its key: "KEY<tab>VALUE" lines (a tab within a key is
// escaped, so the first tab parts them), KEY NUL VALUE NUL with -0, or an
// array of {"key": K, "values": [...]} with --json, as export writes them.
void PrintEntries(const std::vector<DataEntry>& entries, const VerbArguments& arguments,
                  std::ostream& out) {
  if (arguments.Has("--json")) {
    Json array = Json::array();
    for (const DataEntry& entry : entries) {
      Json values = Json::array();
      for (const std::u16string& value : entry.values()) values.push_back(TextToJson(value));
      array.push_back({{"key", TextToJson(entry.key())}, {"values", std::move(values)}});
    }
    PrintJson(array, out);
    return;
  }
  for (const DataEntry& entry : entries) {
    for (const std::u16string& value : entry.values()) {
      if (arguments.Has("-0")) {
        out << Utf16ToUtf8(entry.key()) << '\0' << Utf16ToUtf8(value) << '\0';
      } else {
        out << TextLine(entry.key()) << '\t' << TextLine(value) << '\n';
      }
    }
  }
}

}  // namespace

int RunGet(const VerbArguments& arguments, VerbContext& context) {
  VerbStores stores(context, "get", FolderUse::kReadOnly);
  if (!stores.ReadData()) return kExitFault;
  const DataStore& store = stores.stores().data();
  const std::string& operand = arguments.operands[0];
  const std::u16string key = TextOfLine(operand);
  // Found as GETDATA finds it: the key upper-cased, then exactly, then
  // ignoring ASCII case; or exactly as stored.
  const DataEntry entry =
      arguments.Has("--exact") ? store.FindExactly(key) : store.Find(AsciiUpper(key));
  if (entry.ValueCount() > 0 || arguments.Has("--exact") || !HoldsWildcard(operand)) {
    PrintTexts(entry.values(), arguments, context.out);
    if (entry.ValueCount() > 0) return kExitSuccess;
    stores.Complain() << "no value under " << TextLine(key) << '\n';
    return kExitNothingThere;
  }
  // No key is the operand itself: it is a pattern.
  std::vector<DataEntry> matched;
  store.ForEachEntry([&](DataEntry&& each) {
    if (KeyMatches(key, each.key())) matched.push_back(std::move(each));
  });
  PrintEntries(matched, arguments, context.out);
  if (!matched.empty()) return kExitSuccess;
  stores.Complain() << "no key matches " << TextLine(key) << '\n';
  return kExitNothingThere;
}

}  // namespace zelvo::verbs
