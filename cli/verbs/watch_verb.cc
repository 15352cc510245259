// zelvo watch: the changes of the stores, one line each, as other processes
// make them.
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <variant>

#include "cli/verbs/json_text.h"
#include "cli/verbs/stop_request.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"
#include "engine/text.h"

namespace zelvo::verbs {
namespace {

// Changes show within a second: the folder is looked at at least this
// often, whether or not the system tells of changes.
constexpr int kLookEveryMs = 500;
// A burst of saves is read once: after a change is told, changes are
// gathered while they follow each other this closely, for kBurstMs at most.
constexpr int kQuietMs = 20;
constexpr int kBurstMs = 200;

using Content = std::map<std::u16string, std::vector<std::u16string>>;

// One store as last read. Where it cannot be read, its content is the last
// one read, so that its next sound state is compared with that.
template <typename StoreContent>
struct Snapshot {
  StoreState state;
  StoreContent content;
  FileStamp stamp;
};
using DataSnapshot = Snapshot<Content>;
using ProfileSnapshot = Snapshot<std::optional<UserProfile>>;

// One line per change: tab-separated in text (the texts escaped, so that a
// tab always separates), or one JSON object.
class ChangePrinter {
 public:
  using Value = std::variant<std::u16string, int64_t, bool, std::string>;
  struct Field {
    const char* name;
    Value value;
  };

  ChangePrinter(std::ostream& out, bool json) : out_(out), json_(json) {}

  void Print(std::string_view store, std::string_view change,
             std::initializer_list<Field> fields = {}) {
    if (json_) {
      Json line = Json::object();
      line["store"] = store;
      line["change"] = change;
      for (const Field& field : fields) line[field.name] = AsJson(field.value);
      out_ << line.dump() << '\n';
    } else {
      out_ << store << '\t' << change;
      for (const Field& field : fields) out_ << '\t' << AsText(field.value);
      out_ << '\n';
    }
    out_.flush();
  }

 private:
  static Json AsJson(const Value& value) {
    if (const auto* text = std::get_if<std::u16string>(&value)) return TextToJson(*text);
    if (const auto* number = std::get_if<int64_t>(&value)) return *number;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    return std::get<std::string>(value);
  }
  static std::string AsText(const Value& value) {
    if (const auto* text = std::get_if<std::u16string>(&value)) return TextLine(*text);
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "yes" : "no";
    return std::get<std::string>(value);
  }

  std::ostream& out_;
  const bool json_;
};

ChangePrinter::Value PrinterValue(const ProfileValue& value) {
  return std::visit(
      [](const auto& held) -> ChangePrinter::Value {
        if constexpr (std::is_same_v<std::decay_t<decltype(held)>, int32_t>) {
          return int64_t{held};
        } else {
          return held;
        }
      },
      value);
}

class Watch {
 public:
  Watch(const VerbArguments& arguments, VerbContext& context)
      : stores_(context, "watch", FolderUse::kReadOnly),
        printer_(context.out, arguments.Has("--json")) {}

  int Run() {
    if (!stores_.Open()) return kExitFault;
    CatchStopRequests();
    const std::unique_ptr<FolderWatch> watch = stores_.stores().WatchFiles();
    DataSnapshot data;
    ProfileSnapshot profile;
    TakeData(&data);
    TakeProfile(&profile);
    TellState(kDataStoreFileName, StoreState(), data.state);
    TellState(kUserProfileFileName, StoreState(), profile.state);
    stores_.Complain() << "watching " << stores_.folder().Path() << "; Ctrl+C ends\n";
    while (!StopRequested()) {
      std::vector<std::string> told;
      if (watch) {
        if (watch->Wait(kLookEveryMs, &told)) GatherBurst(*watch, &told);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMs));
      }
      if (StopRequested()) break;
      // Only the store that changed is read again.
      const auto changed = [&](const char* name, const FileStamp& seen_stamp) {
        return std::find(told.begin(), told.end(), name) != told.end() ||
               !(stores_.stores().StampOf(name) == seen_stamp);
      };
      if (changed(kDataStoreFileName, data.stamp)) {
        Refresh(kDataStoreFileName, &data, &Watch::TakeData, &Watch::CompareData);
      }
      if (changed(kUserProfileFileName, profile.stamp)) {
        Refresh(kUserProfileFileName, &profile, &Watch::TakeProfile, &Watch::CompareProfile);
      }
    }
    return kExitSuccess;
  }

 private:
  // Adds the names of changes that follow closely on the one told.
  static void GatherBurst(FolderWatch& watch, std::vector<std::string>* told) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBurstMs);
    std::vector<std::string> more;
    while (std::chrono::steady_clock::now() < end && watch.Wait(kQuietMs, &more)) {
      for (std::string& name : more) {
        if (std::find(told->begin(), told->end(), name) == told->end()) told->push_back(name);
      }
    }
  }

  // Reads a store again into a snapshot of its own, tells how it changed
  // from `*seen`, and makes `*seen` the new one (keeping the last content
  // read while the store cannot be read).
  template <typename StoreSnapshot, typename StoreContent>
  void Refresh(const char* store, StoreSnapshot* seen, void (Watch::*take)(StoreSnapshot*),
               void (Watch::*compare)(const StoreContent&, const StoreContent&)) {
    StoreSnapshot now;
    (this->*take)(&now);
    TellState(store, seen->state, now.state);
    if (now.state.Usable()) {
      (this->*compare)(seen->content, now.content);
      seen->content = std::move(now.content);
    }
    seen->state = std::move(now.state);
    seen->stamp = now.stamp;
  }

  // Reads the data store; its content only when it can be used.
  void TakeData(DataSnapshot* snapshot) {
    Stores& stores = stores_.stores();
    snapshot->stamp = stores.StampOf(kDataStoreFileName);
    snapshot->state = stores.ReadDataAfresh();
    if (!snapshot->state.Usable()) return;
    for (DataEntry& entry : stores.data().Entries()) {
      snapshot->content.emplace(entry.key(), entry.TakeValues());
    }
  }

  // Reads the profile; its content (none when missing) only when it can be
  // used.
  void TakeProfile(ProfileSnapshot* snapshot) {
    snapshot->stamp = stores_.stores().StampOf(kUserProfileFileName);
    UserProfile profile;
    snapshot->state = stores_.stores().ReadProfile(&profile);
    if (snapshot->state.kind == StoreState::Kind::kSound) snapshot->content = profile;
  }

  // A store that became damaged or unreadable, or is so in another way.
  void TellState(const char* store, const StoreState& before, const StoreState& now) {
    if (now.Usable()) return;
    if (before.kind == now.kind && before.status == now.status &&
        before.fault_offset == now.fault_offset) {
      return;
    }
    if (now.kind == StoreState::Kind::kDamaged) {
      printer_.Print(store, "damaged",
                     {{"code", int64_t{now.status}},
                      {"text", std::string(ResultText(now.status))},
                      {"offset", static_cast<int64_t>(now.fault_offset)}});
    } else {
      printer_.Print(store, "unreadable", {{"why", now.Problem()}});
    }
  }

  void CompareData(const Content& before, const Content& now) {
    static const std::vector<std::u16string> kNone;
    auto old_entry = before.begin();
    auto new_entry = now.begin();
    while (old_entry != before.end() || new_entry != now.end()) {
      const bool old_first = new_entry == now.end() ||
                             (old_entry != before.end() && old_entry->first < new_entry->first);
      const bool new_first = old_entry == before.end() ||
                             (new_entry != now.end() && new_entry->first < old_entry->first);
      const std::u16string& key = old_first ? old_entry->first : new_entry->first;
      if (new_first) Print("key added", key);
      CompareValues(key, new_first ? kNone : old_entry->second,
                    old_first ? kNone : new_entry->second);
      if (old_first) Print("key removed", key);
      if (!new_first) ++old_entry;
      if (!old_first) ++new_entry;
    }
  }

  void CompareValues(const std::u16string& key, const std::vector<std::u16string>& before,
                     const std::vector<std::u16string>& now) {
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
      if (j == now.size() || (i < before.size() && before[i] < now[j])) {
        printer_.Print(kDataStoreFileName, "value removed", {{"key", key}, {"value", before[i++]}});
      } else if (i == before.size() || now[j] < before[i]) {
        printer_.Print(kDataStoreFileName, "value added", {{"key", key}, {"value", now[j++]}});
      } else {
        ++i;
        ++j;
      }
    }
  }

  void Print(const char* change, const std::u16string& key) {
    printer_.Print(kDataStoreFileName, change, {{"key", key}});
  }

  void CompareProfile(const std::optional<UserProfile>& before,
                      const std::optional<UserProfile>& now) {
    if (before && !now) {
      printer_.Print(kUserProfileFileName, "profile deleted");
      return;
    }
    if (!now) return;
    if (!before) printer_.Print(kUserProfileFileName, "profile created");
    const UserProfile old_profile = before.value_or(UserProfile());
    for (const ProfileField& field : kProfileFields) {
      const ProfileValue old_value = field.Get(old_profile);
      const ProfileValue new_value = field.Get(*now);
      if (old_value == new_value) continue;
      printer_.Print(kUserProfileFileName, "field changed",
                     {{"field", Utf16ToUtf8(field.name)},
                      {"old", PrinterValue(old_value)},
                      {"new", PrinterValue(new_value)}});
    }
  }

  VerbStores stores_;
  ChangePrinter printer_;
};

}  // namespace

int RunWatch(const VerbArguments& arguments, VerbContext& context) {
  return Watch(arguments, context).Run();
}

}  // namespace zelvo::verbs
