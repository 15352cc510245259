// zelvo get: every value under a key, whole.
#include "cli/verbs/json_text.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"
#include "engine/text.h"

namespace zelvo::verbs {

int RunGet(const VerbArguments& arguments, VerbContext& context) {
  VerbStores reader(context, "get", FolderUse::kReadOnly);
  if (!reader.ReadData()) return kExitFault;
  const DataStore& store = reader.stores().data();
  const std::u16string key = Utf8ToUtf16(arguments.operands[0]);
  // Found as GETDATA finds it: the key upper-cased, then exactly, then
  // ignoring ASCII case.
  const DataEntry entry = store.Find(AsciiUpper(key));
  if (entry.ValueCount() == 0) {
    if (arguments.Has("--json")) PrintJson(Json::array(), context.out);
    reader.Complain() << "no value under " << TextLine(key) << '\n';
    return kExitNothingThere;
  }
  if (arguments.Has("--json")) {
    Json values = Json::array();
    for (const std::u16string& value : entry.values()) values.push_back(TextToJson(value));
    PrintJson(values, context.out);
  } else {
    for (const std::u16string& value : entry.values()) context.out << TextLine(value) << '\n';
  }
  return kExitSuccess;
}

}  // namespace zelvo::verbs
