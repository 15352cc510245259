// zelvo list: every key of the application data store.
#include "cli/verbs/json_text.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"

namespace zelvo::verbs {

int RunList(const VerbArguments& arguments, VerbContext& context) {
  VerbStores reader(context, "list", FolderUse::kReadOnly);
  if (!reader.ReadData()) return kExitFault;
  const DataStore& store = reader.stores().data();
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
