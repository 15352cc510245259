#include "engine/result_code.h"
#include "engine/store_commands.h"
#include "engine/text.h"

namespace zelvo {
namespace {

int32_t ChangeData(Stores& stores, const ParameterMap& parameters, DataChange::Kind kind) {
  DataChange change;
  change.kind = kind;
  DataEntry& entry = change.entries.emplace_back();
  std::u16string key;
  if (!GetText(parameters, u"datakey", &key)) return result::kMissingDataKey;
  entry.set_key(std::move(key));
  std::u16string value;
  if (!GetText(parameters, u"datastring", &value)) return result::kMissingDataString;
  entry.AddValue(value);
  return stores.ChangeData(std::move(change));
}

}  // namespace

int32_t AddData(Stores& stores, const ParameterMap& parameters, std::u16string*) {
  return ChangeData(stores, parameters, DataChange::Kind::kAdd);
}

int32_t DeleteData(Stores& stores, const ParameterMap& parameters, std::u16string*) {
  return ChangeData(stores, parameters, DataChange::Kind::kRemove);
}

int32_t GetData(Stores& stores, const ParameterMap& parameters, std::u16string* output) {
  const auto key = parameters.find(u"datakey");
  if (key == parameters.end()) return result::kMissingDataKey;
  // Nothing is answered for a file that could not be read.
  if (const FileStatus status = stores.CheckDataReadable(); status != 0) return status;
  // Keys are looked up upper-case; most callers give them so already.
  std::u16string_view wanted = key->second;
  std::u16string upper;
  if (HasAsciiLower(wanted)) wanted = upper = AsciiUpper(wanted);
  const size_t count = stores.data().AppendValues(wanted, u',', output);
  // The whole trailing run of commas goes, also one that ends the last value.
  while (!output->empty() && output->back() == u',') output->pop_back();
  return count > 0 ? result::kSuccess : result::kItemNotFound;
}

int32_t Rebuild(Stores& stores, const ParameterMap&, std::u16string*) {
  stores.ReadData();
  return result::kSuccess;
}

}  // namespace zelvo
