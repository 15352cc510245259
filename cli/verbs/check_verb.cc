// zelvo check: whether the store files are sound, and the damaged copies
// kept aside.
#include "cli/verbs/json_text.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"

namespace zelvo::verbs {
namespace {

struct FileCheck {
  const char* name;
  StoreState state;
  std::optional<size_t> entries;  // of a sound data store
};

// "2026-12-13 10:20:30 UTC" for a copy's name, which ends in its time.
std::string CopyTime(std::string_view copy, std::string_view store) {
  const std::string_view stamp = copy.substr(store.size() + std::string_view(kDamagedInfix).size());
  if (stamp.size() < 16) return std::string(stamp);
  return std::string(stamp.substr(0, 4)) + "-" + std::string(stamp.substr(4, 2)) + "-" +
         std::string(stamp.substr(6, 2)) + " " + std::string(stamp.substr(9, 2)) + ":" +
         std::string(stamp.substr(11, 2)) + ":" + std::string(stamp.substr(13, 2)) + " UTC";
}

Json StateJson(const FileCheck& check) {
  Json state = Json::object();
  state["state"] = check.state.Name();
  if (check.entries) state["entries"] = *check.entries;
  if (!check.state.unknown_tags.empty()) state["unknown_tags"] = check.state.UnknownTags();
  if (check.state.kind == StoreState::Kind::kDamaged) {
    state["code"] = check.state.status;
    state["text"] = ResultText(check.state.status);
    state["offset"] = check.state.fault_offset;
  } else if (check.state.kind == StoreState::Kind::kUnreadable) {
    state["why"] = check.state.Problem();
  }
  return state;
}

}  // namespace

int RunCheck(const VerbArguments& arguments, VerbContext& context) {
  VerbStores reader(context, "check", FolderUse::kReadOnly);
  if (!reader.Open()) return kExitFault;
  std::vector<FileCheck> checks;
  Stores& stores = reader.stores();
  checks.push_back({kDataStoreFileName, stores.ReadData(), std::nullopt});
  if (checks.back().state.kind == StoreState::Kind::kSound) {
    checks.back().entries = stores.data().EntryCount();
  }
  UserProfile profile;
  checks.push_back({kUserProfileFileName, stores.ReadProfile(&profile), std::nullopt});
  checks.push_back({kAccessMarkerFileName, stores.ReadAccessMarker(), std::nullopt});

  // A file with chunks the store does not know loads, but the next change
  // would drop them: it is sound, and still a fault to tell.
  bool sound = true;
  for (const FileCheck& check : checks) {
    sound = sound && check.state.Usable() && check.state.unknown_tags.empty();
  }
  const bool json = arguments.Has("--json");
  Json report = Json::object();
  report["folder"] = FileNameLine(reader.folder().Path());
  report["files"] = Json::object();
  if (!json) context.out << "data folder: " << FileNameLine(reader.folder().Path()) << '\n';
  for (const FileCheck& check : checks) {
    report["files"][check.name] = StateJson(check);
    if (json) continue;
    context.out << check.name << ": " << check.state.Name();
    if (check.entries) context.out << ", " << Counted(*check.entries, "entry", "entries");
    if (const std::vector<std::string> tags = check.state.UnknownTags(); !tags.empty()) {
      context.out << ", with " << Counted(tags.size(), "chunk", "chunks") << " of unknown tags (";
      for (size_t i = 0; i < tags.size(); ++i) context.out << (i > 0 ? ", " : "") << tags[i];
      context.out << "): the next change keeps the file aside, and 'zelvo recover' can take "
                     "entries from a tag one byte off";
    }
    if (!check.state.Usable()) context.out << ": " << check.state.Problem();
    context.out << '\n';
  }
  report["damaged_copies"] = Json::array();
  report["foreign_copies"] = Json::array();
  for (const char* store_name : {kDataStoreFileName, kUserProfileFileName}) {
    std::vector<std::string> foreign;
    for (const std::string& copy : stores.DamagedCopies(store_name, &foreign)) {
      Json kept = Json::object();
      kept["file"] = FileNameLine(copy);
      kept["store"] = store_name;
      kept["time"] = CopyTime(copy, store_name);
      report["damaged_copies"].push_back(kept);
      if (!json) {
        context.out << "kept damaged copy: " << FileNameLine(copy) << " ("
                    << CopyTime(copy, store_name) << ")\n";
      }
    }
    // Named like a copy, but not with a real past time: never counted,
    // never removed, never recovered from unless named.
    for (const std::string& name : foreign) {
      Json other = Json::object();
      other["file"] = FileNameLine(name);
      other["store"] = store_name;
      report["foreign_copies"].push_back(other);
      if (!json) {
        context.out << "foreign file named like a copy: " << FileNameLine(name)
                    << " (not a real past time; left alone)\n";
      }
    }
  }
  if (json) PrintJson(report, context.out);
  return sound ? kExitSuccess : kExitFault;
}

}  // namespace zelvo::verbs
