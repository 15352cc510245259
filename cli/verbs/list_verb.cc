// zelvo list: every key of the application data store.
#include "cli/verbs/json_text.h"
#include "cli/verbs/store_reads.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"

namespace zelvo::verbs {

int RunList(const VerbArguments& arguments, VerbContext& context) {
  StoreReader reader(context, "list");
  DataStore store(context.platform, &reader.folder());
  if (!reader.ReadData(&store)) return kExitFault;
  const std::vector<DataEntry> entries = store.Entries();
  if (arguments.Has("--json")) {
    Json keys = Json::array();
    for (const DataEntry& entry : entries) keys.push_back(TextToJson(entry.key()));
    PrintJson(keys, context.out);
  } else {
    for (const DataEntry& entry : entries) context.out << TextLine(entry.key()) << '\n';
  }
  return kExitSuccess;
}

}  // namespace zelvo::verbs
