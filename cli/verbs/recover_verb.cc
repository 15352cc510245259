// zelvo recover: what a damaged store file still holds, salvaged and
// merged into the store.
#include <algorithm>

#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"

namespace zelvo::verbs {
namespace {

constexpr const char* kStoreNames[] = {kDataStoreFileName, kUserProfileFileName};

// A damaged file to salvage.
struct Source {
  std::string name;  // as shown
  std::vector<uint8_t> bytes;
  // The store whose file or kept copy it is; empty for a file the user
  // named.
  std::string store;
  // The store's damaged copies when the source was found.
  std::vector<std::string> copies_before;

  bool IsKeptCopy() const { return !store.empty() && name != store; }
};

class Recovery {
 public:
  Recovery(const VerbArguments& arguments, VerbContext& context)
      : context_(context),
        stores_(context, "recover",
                arguments.Has("--dry-run") ? FolderUse::kReadOnly : FolderUse::kChange),
        dry_run_(arguments.Has("--dry-run")) {}

  int Run(const VerbArguments& arguments) {
    if (!stores_.Open()) return kExitFault;
    if (arguments.Has("--list")) return ListCopies();
    if (arguments.Has("--discard")) return DiscardRecovered();
    const std::string file = arguments.Operand(0, "");
    std::vector<Source> sources;
    if (!file.empty()) {
      std::string bytes;
      if (!stores_.ReadNamedFile(file, kMaxStoreFileSize, &bytes)) return kExitFault;
      sources.push_back({file, std::vector<uint8_t>(bytes.begin(), bytes.end()), "", {}});
    } else if (!FindSources(&sources)) {
      return kExitFault;
    }
    if (sources.empty()) {
      stores_.Complain() << "nothing to recover: no store file in " << stores_.folder().Path()
                         << " is damaged and no damaged copy is kept\n";
      return kExitNothingThere;
    }
    bool salvaged_any = false;
    for (const Source& source : sources) {
      const Salvage salvage =
          SalvageStore(context_.platform, {source.bytes.data(), source.bytes.size()});
      Print(source, salvage);
      const bool salvaged =
          !salvage.entries.empty() || salvage.has_details || salvage.has_member_id;
      if (!salvaged) continue;
      salvaged_any = true;
      if (dry_run_) {
        context_.out << "  Dry run: nothing was written.\n";
      } else if (!Merge(salvage) || !MarkRecovered(source)) {
        return kExitFault;
      }
    }
    return salvaged_any ? kExitSuccess : kExitNothingThere;
  }

 private:
  // For each store, the store file itself when it is damaged, else its
  // newest kept copy.
  bool FindSources(std::vector<Source>* sources) {
    Stores& stores = stores_.stores();
    UserProfile profile;
    const StoreState states[] = {stores.ReadData(), stores.ReadProfile(&profile)};
    for (size_t i = 0; i < 2; ++i) {
      std::string name;
      const std::vector<std::string> copies = stores.DamagedCopies(kStoreNames[i]);
      if (states[i].kind == StoreState::Kind::kDamaged) {
        name = kStoreNames[i];
      } else if (!copies.empty()) {
        name = copies.back();
      } else {
        continue;
      }
      Source& source = sources->emplace_back();
      source.name = name;
      source.store = kStoreNames[i];
      source.copies_before = copies;
      const FileError error = stores.ReadWhole(name, &source.bytes);
      if (error != FileError::kNone) {
        StoreState state;
        state.kind = StoreState::Kind::kUnreadable;
        state.status = result::kOpenFailed;
        state.open_error = error;
        stores_.Complain() << "cannot read " << FileNameLine(stores_.folder().FilePath(name))
                           << ": " << state.Problem() << '\n';
        return false;
      }
    }
    return true;
  }

  void Print(const Source& source, const Salvage& salvage) {
    std::ostream& out = context_.out;
    const char* kind = salvage.kind == Salvage::Kind::kDataStore     ? "a data store"
                       : salvage.kind == Salvage::Kind::kUserProfile ? "a user profile"
                                                                     : "no store file known";
    out << FileNameLine(source.name) << " (" << kind << ", " << source.bytes.size() << " bytes):\n";
    for (const Salvage::Entry& kept : salvage.entries) {
      out << "  kept " << TextLine(kept.entry.key()) << " ("
          << Counted(kept.entry.ValueCount(), "value", "values") << ", at byte " << kept.offset
          << (kept.tag_repaired ? ", its chunk's tag one byte off" : "") << ")\n";
    }
    if (salvage.has_details) out << "  kept names, e-mail, country and opt-in\n";
    if (salvage.has_member_id) out << "  kept member id\n";
    size_t lost_bytes = 0;
    size_t lost_entries = 0;
    for (const Salvage::Lost& lost : salvage.lost) {
      out << "  lost bytes " << lost.offset << " to " << lost.offset + lost.length - 1;
      if (lost.key) out << ": the entry of " << TextLine(*lost.key);
      out << '\n';
      lost_bytes += lost.length;
      lost_entries += lost.key.has_value();
    }
    if (salvage.kind == Salvage::Kind::kDataStore) {
      out << "  " << Counted(salvage.entries.size(), "entry", "entries") << " kept, "
          << (salvage.cut_short() ? "at least " : "") << lost_entries << " lost";
    } else {
      out << "  " << (salvage.has_details + salvage.has_member_id) << " of 2 parts kept";
    }
    out << ", " << Counted(lost_bytes, "byte", "bytes") << " lost";
    if (salvage.cut_short()) out << " and at least " << salvage.missing_bytes << " past the end";
    out << ".\n";
    if (salvage.cut_short()) {
      out << "  The file was cut short: it ends before its checksum. What was written\n"
             "  past its end, and how many entries, cannot be told.\n";
    }
    if (salvage.repaired_tags > 0) {
      out << "  " << Counted(salvage.repaired_tags, "chunk", "chunks")
          << " had a tag one byte off and were taken as the tag they differ from.\n";
    }
    if (salvage.work_bounded) {
      out << "  The file offers more broken chunks than a damaged store holds: after a\n"
             "  search as long as the file allows, the rest was counted as lost.\n";
    }
    if (salvage.verified) {
      out << "  The file's checksum holds: what was kept is as it was written.\n";
    } else {
      out << "  The file's checksum does not hold for what was kept: it could not be\n"
             "  verified, and a text in it may be damaged. Look it over.\n";
    }
  }

  bool Merge(const Salvage& salvage) {
    FileStatus status = 0;
    const char* name = kDataStoreFileName;
    if (salvage.kind == Salvage::Kind::kDataStore) {
      DataChange change;
      for (const Salvage::Entry& kept : salvage.entries) change.entries.push_back(kept.entry);
      StoreState before;
      status = stores_.stores().ChangeData(std::move(change), &before);
      if (before.kind == StoreState::Kind::kUnreadable) return stores_.Report(name, before);
    } else {
      name = kUserProfileFileName;
      status =
          stores_.stores().ChangeProfile({ProfileChange::Kind::kSet, salvage.SalvagedFields()});
    }
    if (status != 0) return stores_.SaveFailed(name, status);
    context_.out << "  Merged into " << stores_.folder().FilePath(name) << ".\n";
    return true;
  }

  // A kept copy once merged is never merged again unless named: it takes
  // its recovered name. So is the copy of a damaged store file that the
  // merge itself kept aside.
  bool MarkRecovered(const Source& source) {
    if (source.store.empty()) return true;
    Stores& stores = stores_.stores();
    std::vector<std::string> merged;
    if (source.IsKeptCopy()) {
      merged.push_back(source.name);
    } else {
      const std::vector<std::string>& before = source.copies_before;
      for (const std::string& copy : stores.DamagedCopies(source.store)) {
        if (std::find(before.begin(), before.end(), copy) == before.end()) merged.push_back(copy);
      }
    }
    for (const std::string& copy : merged) {
      if (const FileStatus status = stores.MarkRecovered(source.store, copy); status != 0) {
        stores_.Complain() << "cannot mark " << FileNameLine(copy)
                           << " as recovered: " << ResultText(status) << " (" << status
                           << "); a later recover would merge it again\n";
        return false;
      }
      context_.out << "  " << FileNameLine(copy) << " is marked as recovered.\n";
    }
    return true;
  }

  // Each kept copy of each store, oldest first, with whether it was merged.
  int ListCopies() {
    Stores& stores = stores_.stores();
    size_t count = 0;
    for (const char* store : kStoreNames) {
      for (const std::string& copy : stores.DamagedCopies(store)) {
        context_.out << FileNameLine(copy) << "\tnot recovered\n";
        ++count;
      }
      for (const std::string& copy : stores.RecoveredCopies(store)) {
        context_.out << FileNameLine(copy) << "\trecovered\n";
        ++count;
      }
    }
    return count > 0 ? kExitSuccess : kExitNothingThere;
  }

  // Removes the copies already merged; those never merged stay.
  int DiscardRecovered() {
    size_t removed = 0;
    for (const char* store : kStoreNames) {
      std::vector<std::string> gone;
      std::string kept;
      const bool all = stores_.stores().RemoveRecoveredCopies(store, &gone, &kept);
      for (const std::string& copy : gone) context_.out << "removed " << FileNameLine(copy) << '\n';
      removed += gone.size();
      if (!all) {
        stores_.Complain() << "cannot remove "
                           << (kept.empty() ? "the recovered copies of " + std::string(store)
                                            : FileNameLine(kept))
                           << '\n';
        return kExitFault;
      }
    }
    return removed > 0 ? kExitSuccess : kExitNothingThere;
  }

  VerbContext& context_;
  VerbStores stores_;
  const bool dry_run_;
};

}  // namespace

int RunRecover(const VerbArguments& arguments, VerbContext& context) {
  return Recovery(arguments, context).Run(arguments);
}

}  // namespace zelvo::verbs
