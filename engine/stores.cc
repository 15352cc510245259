#include "engine/stores.h"

#include "engine/text.h"

namespace zelvo {

Stores::Stores(Platform* platform, FolderUse use) : platform_(platform), folder_(platform, use) {
  data_.emplace(platform, &folder_);
}

namespace {

StoreState Missing() {
  StoreState state;
  state.kind = StoreState::Kind::kMissing;
  state.status = result::kOpenFailed;
  state.open_error = FileError::kMissing;
  return state;
}

}  // namespace

bool Stores::NothingMadeYet() { return folder_.Get() == nullptr && folder_.NotMadeYet(); }

StoreState Stores::ReadData() {
  if (NothingMadeYet()) return Missing();
  StoreFileRead read;
  data_->Load(&read);
  return StoreState::Of(read);
}

StoreState Stores::ReadDataAfresh() {
  data_.emplace(platform_, &folder_);
  return ReadData();
}

StoreState Stores::ReadProfile(UserProfile* profile) {
  if (NothingMadeYet()) {
    profile->Clear();
    return Missing();
  }
  StoreFileRead read;
  profile->Load(platform_, folder_.Get(), &read);
  return StoreState::Of(read);
}

StoreState Stores::ReadAccessMarker() {
  if (NothingMadeYet()) return Missing();
  StoreFileRead read;
  ReadStoreFile(
      platform_, folder_.Get(), kAccessMarkerFileName, kAccessMarkerMagic, {},
      [](const Chunk&) { return true; }, &read);
  return StoreState::Of(read);
}

FileStatus Stores::ChangeData(DataChange change, StoreState* before) {
  // Another process may have changed the file since this one last saw it:
  // under the lock, catch up with the file first, so that its change is kept.
  const auto lock = folder_.LockForChange();
  if (!lock) return result::kOpenFailed;
  StoreFileRead read;
  const FileStatus status = data_->CatchUp(&read);
  if (before != nullptr) *before = StoreState::Of(read);
  // A file that is there but cannot be read is never replaced.
  if (status != 0) return status;
  return ChangeDataLocked(std::move(change));
}

FileStatus Stores::ChangeDataLocked(DataChange change) {
  if (change.kind == DataChange::Kind::kReplace) {
    return data_->Apply(std::move(change.entries), true);
  }
  if (change.kind == DataChange::Kind::kAdd && change.entries.size() != 1) {
    return data_->Apply(std::move(change.entries), false);
  }
  // One entry changes in place in the file.
  FileStatus status = 0;
  for (const DataEntry& given : change.entries) {
    const std::u16string key = AsciiUpper(given.key());
    DataEntry entry = data_->Find(key);
    if (change.kind == DataChange::Kind::kAdd) {
      // An entry found by the case-blind step keeps its stored key.
      if (entry.key().empty()) entry.set_key(key);
      for (const std::u16string& value : given.values()) entry.AddValue(value);
    } else if (!entry.key().empty() || key.empty()) {
      // Found (an entry may be held under the empty key, too); without
      // values the whole entry goes.
      if (given.ValueCount() == 0) entry = DataEntry(entry.key(), {});
      for (const std::u16string& value : given.values()) entry.RemoveValue(value);
    } else {
      status = data_->Save();
      continue;
    }
    status = data_->Commit(std::move(entry));
    if (status != 0) break;
  }
  return status;
}

FileStatus Stores::ChangeProfile(const ProfileChange& change, StoreState* before) {
  // Held from the read to the replacement, so that two processes changing
  // different fields at once both keep theirs.
  const auto lock = folder_.LockForChange();
  if (!lock) return result::kOpenFailed;
  return ChangeProfileLocked(change, before);
}

FileStatus Stores::ChangeProfileLocked(const ProfileChange& change, StoreState* before) {
  const Folder& opened = *folder_.Get();
  UserProfile profile;
  StoreFileRead read;
  const FileStatus loaded = profile.Load(platform_, &opened, &read);
  if (before != nullptr) *before = StoreState::Of(read);
  if (read.unreadable) return loaded;
  // A damaged file is somebody's data: it is set aside before it goes, and
  // given its name back when no new file takes its place.
  const bool keep_aside = MustKeepAside(loaded, read);
  if (change.kind == ProfileChange::Kind::kDelete) {
    if (keep_aside) {
      std::string copy;
      if (SetDamagedFileAside(platform_, opened, kUserProfileFileName, &copy) != 0) {
        return result::kUnknownError;
      }
      RemoveOldDamagedCopies(platform_, opened, kUserProfileFileName);
      return result::kSuccess;
    }
    return platform_->RemoveFile(opened, kUserProfileFileName) ? result::kSuccess
                                                               : result::kUnknownError;
  }
  if (change.kind == ProfileChange::Kind::kReplace) profile.Clear();
  change.fields.ApplyTo(&profile);
  return SaveKeepingAside(platform_, opened, kUserProfileFileName, keep_aside, [&](bool* replaced) {
    const FileStatus saved = profile.Save(platform_, &opened);
    *replaced = saved == 0;
    return saved;
  });
}

std::unique_ptr<FolderWatch> Stores::WatchFiles() {
  const Folder* opened = folder_.Get();
  if (opened == nullptr) return nullptr;
  return platform_->WatchFolder(*opened, {kDataStoreFileName, kUserProfileFileName});
}

FileStamp Stores::StampOf(std::string_view store_name) {
  FileStamp stamp;
  if (const Folder* opened = folder_.Get()) platform_->GetFileStamp(*opened, store_name, &stamp);
  return stamp;
}

std::vector<std::string> Stores::DamagedCopies(std::string_view store_name,
                                               std::vector<std::string>* foreign) {
  const Folder* opened = folder_.Get();
  if (opened == nullptr) return {};
  return zelvo::DamagedCopies(platform_, *opened, store_name, foreign);
}

std::vector<std::string> Stores::RecoveredCopies(std::string_view store_name) {
  const Folder* opened = folder_.Get();
  if (opened == nullptr) return {};
  return zelvo::RecoveredCopies(platform_, *opened, store_name);
}

FileStatus Stores::MarkRecovered(std::string_view store_name, std::string_view copy_name) {
  const auto lock = folder_.LockForChange();
  if (!lock) return result::kOpenFailed;
  return MarkCopyRecovered(platform_, *folder_.Get(), store_name, copy_name);
}

bool Stores::RemoveRecoveredCopies(std::string_view store_name, std::vector<std::string>* removed,
                                   std::string* kept) {
  const auto lock = folder_.LockForChange();
  if (!lock) return false;
  const Folder& opened = *folder_.Get();
  for (std::string& copy : zelvo::RecoveredCopies(platform_, opened, store_name)) {
    if (!platform_->RemoveFile(opened, copy)) {
      *kept = std::move(copy);
      return false;
    }
    removed->push_back(std::move(copy));
  }
  return true;
}

FileError Stores::ReadWhole(std::string_view name, std::vector<uint8_t>* bytes) {
  const Folder* opened = folder_.Get();
  if (opened == nullptr) return FileError::kUnavailable;
  FileStamp stamp;
  return ReadWholeFile(platform_, *opened, name, bytes, &stamp);
}

}  // namespace zelvo
