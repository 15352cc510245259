// The data folder that every user of the machine shares:
// <common application data>/Orvane Systems/Zelvo/, created on first use and
// opened to all users, with the access marker "fixed.zfix" recording that
// the opening was done.
//
// Every user may write the company and the data folder, so what is in them
// is input from every user, while the code that uses them often runs as
// root or Administrator. The folders are therefore reached from the base
// folder one name at a time without following a link that another user
// could have put there, and held open: every file is then reached by name
// inside the folder held, never through a path.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/chunk_format.h"
#include "engine/platform/platform.h"

namespace zelvo {

inline constexpr char kUserProfileFileName[] = "user.zu2";
inline constexpr char kDataStoreFileName[] = "data.zd2";
inline constexpr char kAccessMarkerFileName[] = "fixed.zfix";
// The marker holds no chunk: its magic, then the checksum.
inline constexpr ChunkTag kAccessMarkerMagic("ZFIX");

// How a process uses the data folder: one that changes the stores makes the
// folders on first use and opens them to all users; one that only reads
// them (an administrator's look) changes nothing on the disk.
enum class FolderUse { kChange, kReadOnly };

// Why the data folder cannot be had: the folder on the way that failed (the
// base, the company or the data folder) and what was found there.
struct FolderFault {
  std::string path;
  FileError error = FileError::kNone;
};

class DataFolder {
 public:
  explicit DataFolder(Platform* platform, FolderUse use = FolderUse::kChange);
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // The data folder, held open. The first call that reaches it (creating
  // and opening it on first use of the machine) keeps it; later calls make
  // no file-system call. While the base folder cannot be had, it is the
  // current folder (store files are then named bare), and the next call
  // tries again. Null while the company or the data folder is a link (or
  // cannot be opened): nothing may then be read, written or locked through
  // it, and the next call tries again. What it gives stays valid while this
  // object lives.
  Folder* Get();

  // The folder's path, ending in the path separator (empty for the current
  // folder), also while the folder cannot be used; for messages.
  const std::string& Path();

  // Why the last Get gave null, or the current folder; a read-only folder
  // that is not there yet tells kMissing for the company or the data
  // folder.
  const FolderFault& fault() const { return fault_; }
  // Whether the base folder is there but the company or the data folder
  // not yet: a read-only use then finds no stores, which is no fault.
  bool NotMadeYet() const {
    return fault_.error == FileError::kMissing && fault_.path != base_path_;
  }

  // The path of a file in the data folder, for messages.
  std::string FilePath(std::string_view name) { return Path() + std::string(name); }

  // The exclusive inter-process lock that every write of a store file holds
  // from the read it depends on to the replacement of the file. Null when it
  // could not be had within a few seconds, or the folder cannot be used.
  // While it is held no other file is being written, so temporary files a
  // killed writer left are removed. A data folder removed since it was
  // reached is reached again first.
  std::unique_ptr<FolderLock> LockForChange();

 private:
  // Reaches the data folder from the base folder; null when it cannot be.
  std::unique_ptr<Folder> Reach(const std::string& base);
  // Opens both folders and every file in the data folder to all users, then
  // writes the access marker.
  void FixFolderAccess(const Folder& company, const Folder& folder);
  std::unique_ptr<FolderLock> Lock(const Folder& folder, int timeout_ms);
  void RemoveLeftoverFiles(const Folder& folder);

  Platform* const platform_;
  const FolderUse use_;
  std::string path_;
  std::string base_path_;
  FolderFault fault_;
  std::unique_ptr<Folder> folder_;
  // The current folder, while the base folder cannot be had.
  std::unique_ptr<Folder> current_;
};

}  // namespace zelvo
