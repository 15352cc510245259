// zelvo add and zelvo remove: values of the application data store changed
// with exact arguments, many in one save.
#include <algorithm>
#include <iterator>

#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"
#include "engine/text.h"

namespace zelvo::verbs {
namespace {

// The most read from --from: as much as a store file can hold.
constexpr uint64_t kMaxValuesSize = kMaxStoreFileSize;

// The texts of --from: one a line, escapes read back; with -0 each ended by
// a NUL byte, as they are. False after a message when they cannot be read.
bool ReadValueList(const VerbArguments& arguments, VerbContext& context, VerbStores& stores,
                   std::vector<std::u16string>* values) {
  const std::string* file = arguments.Value("--from");
  if (file == nullptr) return true;
  std::string bytes;
  if (*file == "-") {
    bytes.assign(std::istreambuf_iterator<char>(context.in), std::istreambuf_iterator<char>());
  } else if (!stores.ReadNamedFile(*file, kMaxValuesSize, &bytes)) {
    return false;
  }
  const bool null_ended = arguments.Has("-0");
  const char end = null_ended ? '\0' : '\n';
  for (size_t at = 0; at < bytes.size();) {
    size_t stop = bytes.find(end, at);
    if (stop == std::string::npos) stop = bytes.size();
    std::string_view text(bytes.data() + at, stop - at);
    if (!null_ended && text.ends_with('\r')) text.remove_suffix(1);
    values->push_back(null_ended ? Utf8ToUtf16(text) : TextOfLine(text));
    at = stop + 1;
  }
  return true;
}

// The key and the values of the operands and of --from; false after a
// message when a text cannot be stored.
bool ReadEntry(const VerbArguments& arguments, VerbContext& context, VerbStores& stores,
               DataEntry* entry) {
  std::vector<std::u16string> values;
  for (size_t i = 1; i < arguments.operands.size(); ++i) {
    values.push_back(TextOfLine(arguments.operands[i]));
  }
  if (!ReadValueList(arguments, context, stores, &values)) return false;
  const std::u16string key = TextOfLine(arguments.operands[0]);
  if (key.find(u'\0') != std::u16string::npos) {
    stores.Complain() << "a key cannot hold U+0000\n";
    return false;
  }
  for (const std::u16string& value : values) {
    if (value.find(u'\0') != std::u16string::npos) {
      stores.Complain() << "a value cannot hold U+0000: " << TextLine(value) << '\n';
      return false;
    }
  }
  *entry = DataEntry(key, {});
  for (const std::u16string& value : values) entry->AddValue(value);
  return true;
}

int Change(DataChange::Kind kind, const DataEntry& entry, VerbStores& stores) {
  if (!stores.Open()) return kExitFault;
  StoreState before;
  const FileStatus status = stores.stores().ChangeData({kind, {entry}}, &before);
  return stores.Outcome(kDataStoreFileName, status, before);
}

}  // namespace

int RunAdd(const VerbArguments& arguments, VerbContext& context) {
  VerbStores stores(context, "add", FolderUse::kChange);
  DataEntry entry;
  if (!ReadEntry(arguments, context, stores, &entry)) return kExitFault;
  if (entry.ValueCount() == 0) {
    stores.Complain() << "no value to add under " << TextLine(entry.key()) << '\n';
    return kExitUsage;
  }
  return Change(DataChange::Kind::kAdd, entry, stores);
}

int RunRemove(const VerbArguments& arguments, VerbContext& context) {
  VerbStores stores(context, "remove", FolderUse::kChange);
  DataEntry entry;
  if (!ReadEntry(arguments, context, stores, &entry)) return kExitFault;
  // Nothing there to remove is told as get tells it, and changes nothing.
  if (!stores.ReadData()) return kExitFault;
  const DataEntry held = stores.stores().data().Find(AsciiUpper(entry.key()));
  bool any = held.ValueCount() > 0 && entry.ValueCount() == 0;
  for (const std::u16string& value : entry.values()) {
    any = any || std::binary_search(held.values().begin(), held.values().end(), value);
  }
  if (!any) {
    stores.Complain() << (held.ValueCount() == 0 ? "no value under " : "none of the values under ")
                      << TextLine(entry.key()) << '\n';
    return kExitNothingThere;
  }
  return Change(DataChange::Kind::kRemove, entry, stores);
}

}  // namespace zelvo::verbs
