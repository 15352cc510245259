#include "engine/data_folder.h"

#include <vector>

#include "engine/chunk_writer.h"
#include "engine/names.h"
#include "engine/store_file.h"

namespace zelvo {
namespace {

constexpr int kLockTimeoutMs = 5000;

}  // namespace

DataFolder::DataFolder(Platform* platform, FolderUse use) : platform_(platform), use_(use) {}

Folder* DataFolder::Get() {
  if (folder_) return folder_.get();
  std::string base;
  fault_ = FolderFault();
  // A reader creates not even the base folder: one that is missing is then
  // found so, and named, on the way.
  const bool create = use_ == FolderUse::kChange;
  if (!platform_->CommonAppDataFolder(&base, create) && (create || base.empty())) {
    path_.clear();
    base_path_ = base;
    fault_ = {base, FileError::kUnavailable};
    FileError error;
    if (!current_) current_ = platform_->OpenFolder("", &error);
    return current_.get();
  }
  const char separator = platform_->PathSeparator();
  base_path_ = base;
  path_ = base + separator + kCompanyName.narrow + separator + kProductName.narrow + separator;
  folder_ = Reach(base);
  return folder_.get();
}

const std::string& DataFolder::Path() {
  Get();
  return path_;
}

std::unique_ptr<Folder> DataFolder::Reach(const std::string& base) {
  const bool create = use_ == FolderUse::kChange;
  const char separator = platform_->PathSeparator();
  const std::string company_path = base + separator + kCompanyName.narrow;
  FileError error = FileError::kNone;
  const auto failed = [&](const std::string& path) {
    fault_ = {path, error};
    return nullptr;
  };
  const std::unique_ptr<Folder> base_folder = platform_->OpenFolder(base, &error);
  if (!base_folder) return failed(base);
  bool created = false;
  const std::unique_ptr<Folder> company =
      platform_->OpenSubfolder(*base_folder, kCompanyName.narrow, create, &created, &error);
  if (!company) return failed(company_path);
  // A store moved elsewhere through a link keeps the access its mover gave
  // it: nothing is granted on a folder reached so.
  const bool moved = company->reached_through_link();
  // No user may swap another's entries in the company folder, the data
  // folder among them.
  if (created && !moved) {
    platform_->GrantEveryoneAccessToFolder(*company, FolderSharing::kOwnEntries);
  }
  std::unique_ptr<Folder> folder =
      platform_->OpenSubfolder(*company, kProductName.narrow, create, &created, &error);
  if (!folder) return failed(company_path + separator + kProductName.narrow);
  if (folder->reached_through_link() || !create) return folder;
  // A new company folder hands its inheritable entry down, but only where
  // the file system keeps access lists: the folder is opened explicitly.
  if (created) platform_->GrantEveryoneAccessToFolder(*folder, FolderSharing::kEveryEntry);
  FileStamp marker;
  if (platform_->GetFileStamp(*folder, kAccessMarkerFileName, &marker) != FileError::kNone) {
    FixFolderAccess(*company, *folder);
  }
  return folder;
}

void DataFolder::FixFolderAccess(const Folder& company, const Folder& folder) {
  platform_->GrantEveryoneAccessToFolder(company, FolderSharing::kOwnEntries);
  platform_->GrantEveryoneAccessToFolder(folder, FolderSharing::kEveryEntry);
  std::vector<std::string> names;
  if (platform_->ListFiles(folder, &names)) {
    for (const std::string& name : names) platform_->GrantEveryoneAccessToFile(folder, name);
  }
  // The marker is written under the lock like every store file. Loading the
  // library does not wait for it: while another process writes, a later
  // process writes the marker.
  const auto lock = Lock(folder, 0);
  if (!lock) return;
  ChunkWriter marker(platform_);
  if (marker.Open(&folder, kAccessMarkerFileName, kAccessMarkerMagic) == 0) {
    FinishStoreFile(&marker);
  }
}

std::unique_ptr<FolderLock> DataFolder::Lock(const Folder& folder, int timeout_ms) {
  auto lock = platform_->LockFolder(folder, timeout_ms);
  if (lock) RemoveLeftoverFiles(folder);
  return lock;
}

void DataFolder::RemoveLeftoverFiles(const Folder& folder) {
  std::vector<std::string> names;
  if (!platform_->ListFiles(folder, &names)) return;
  for (const std::string& name : names) {
    for (const char* store : {kUserProfileFileName, kDataStoreFileName, kAccessMarkerFileName}) {
      if (name.starts_with(std::string(store) + kTemporaryInfix))
        platform_->RemoveFile(folder, name);
    }
  }
}

std::unique_ptr<FolderLock> DataFolder::LockForChange() {
  Folder* folder = Get();
  if (folder != nullptr && folder == folder_.get() && platform_->FolderRemoved(*folder)) {
    // Removed (and perhaps made anew) by someone else: a change must land
    // where other processes will look for it.
    folder_.reset();
    folder = Get();
  }
  if (folder == nullptr) return nullptr;
  return Lock(*folder, kLockTimeoutMs);
}

}  // namespace zelvo
