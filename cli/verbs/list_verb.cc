// zelvo list: the keys of the application data store, or those a pattern
// matches.
#include "cli/verbs/key_pattern.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/text_output.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"

namespace zelvo::verbs {

int RunList(const VerbArguments& arguments, VerbContext& context) {
  VerbStores stores(context, "list", FolderUse::kReadOnly);
  if (!stores.ReadData()) return kExitFault;
  const std::u16string pattern = TextOfLine(arguments.Operand(0, "*"));
  std::vector<std::u16string> keys;
  for (DataEntry& entry : stores.stores().data().Entries()) {
    if (KeyMatches(pattern, entry.key())) keys.push_back(entry.key());
  }
  PrintTexts(keys, arguments, context.out);
  return kExitSuccess;
}

}  // namespace zelvo::verbs
