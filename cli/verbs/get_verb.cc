// zelvo get: every value under a key, whole.
#include "cli/verbs/json_text.h"
#include "cli/verbs/store_reads.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "engine/text.h"

namespace zelvo::verbs {

int RunGet(const VerbArguments& arguments, VerbContext& context) {
  StoreReader reader(context, "get");
  DataStore store(context.platform, &reader.folder());
  if (!reader.ReadData(&store)) return kExitFault;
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
