// zelvo get: every value under a key, whole.
#include "cli/verbs/text_line.h"
#include "cli/verbs/text_output.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"
#include "engine/text.h"

namespace zelvo::verbs {

int RunGet(const VerbArguments& arguments, VerbContext& context) {
  VerbStores stores(context, "get", FolderUse::kReadOnly);
  if (!stores.ReadData()) return kExitFault;
  const DataStore& store = stores.stores().data();
  const std::u16string key = TextOfLine(arguments.operands[0]);
  // Found as GETDATA finds it: the key upper-cased, then exactly, then
  // ignoring ASCII case; or exactly as stored.
  const DataEntry entry =
      arguments.Has("--exact") ? store.FindExactly(key) : store.Find(AsciiUpper(key));
  PrintTexts(entry.values(), arguments, context.out);
  if (entry.ValueCount() > 0) return kExitSuccess;
  stores.Complain() << "no value under " << TextLine(key) << '\n';
  return kExitNothingThere;
}

}  // namespace zelvo::verbs
