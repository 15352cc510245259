// The stores of the data folder as every caller reaches them: the
// library's commands, the desktop tool and the administration verbs. A read
// tells what it found (sound, missing, damaged, unreadable); a change is
// made under the folder's lock, from the file as it is at that moment, and
// saved once; a damaged file is kept aside before a change replaces it, and
// a file that cannot be read is never replaced.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/damaged_copies.h"
#include "engine/data_folder.h"
#include "engine/data_store.h"
#include "engine/profile_fields.h"
#include "engine/result_code.h"
#include "engine/salvage.h"
#include "engine/shared_files.h"
#include "engine/store_state.h"
#include "engine/user_profile.h"

namespace zelvo {

// A change of the data store.
struct DataChange {
  enum class Kind {
    // Each entry's values go to the entry of its key as ADDDATA adds a
    // value: the key upper-cased, found exactly, then ignoring ASCII case,
    // else made.
    kAdd,
    // Each entry's values leave the entry ADDDATA would find, as DELDATA
    // removes a value; an entry without values: the whole entry goes.
    kRemove,
    // The store becomes exactly the entries: keys as written, the values of
    // entries of one key together, an entry without values kept empty.
    kReplace,
  };
  Kind kind = Kind::kAdd;
  std::vector<DataEntry> entries;
};

// A change of the profile.
struct ProfileChange {
  enum class Kind {
    kSet,      // the fields given, as UPDATEUSER sets its parameters
    kReplace,  // the fields given, every other field back to its default
    kDelete,   // the file goes, as DELUSER deletes it
  };
  Kind kind = Kind::kSet;
  ProfileFields fields;
};

class Stores {
 public:
  // The stores of the data folder that `platform` gives; nothing is read
  // until asked. `platform` must outlive the object. A read-only use makes
  // nothing on the disk: before the data folder is made, its stores read as
  // missing.
  explicit Stores(Platform* platform, FolderUse use = FolderUse::kChange);
  Stores(const Stores&) = delete;
  Stores& operator=(const Stores&) = delete;

  Platform* platform() const { return platform_; }
  DataFolder& folder() { return folder_; }

  // The data store as last read or changed here.
  const DataStore& data() const { return *data_; }
  // Reads the data store's file into memory, merging (DataStore::Load), and
  // tells what the read found.
  StoreState ReadData();
  // Reads it into memory emptied first, so that memory holds only what the
  // file holds now.
  StoreState ReadDataAfresh();
  // 0 while memory answers for the data store's file; else the status of
  // the file, read again (DataStore::CheckReadable).
  FileStatus CheckDataReadable() { return data_->CheckReadable(); }

  // Reads the profile and tells what the read found; a profile that is not
  // sound leaves every field at its default.
  StoreState ReadProfile(UserProfile* profile);

  // Reads the data folder's access marker, which tells that the folder's
  // access was set, and tells what the read found.
  StoreState ReadAccessMarker();

  // Makes `change` under the data folder's lock, in one save. The status of
  // the save; of the file when it is there but cannot be read (it is then
  // left as it is); 20 (cannot open) when the lock cannot be had. `*before`,
  // when given, tells what the file was found to be under the lock.
  FileStatus ChangeData(DataChange change, StoreState* before = nullptr);
  // Makes `change` to the profile likewise. Deleting gives 26 (unknown
  // error) when there is no profile or it cannot be deleted.
  FileStatus ChangeProfile(const ProfileChange& change, StoreState* before = nullptr);

  // A watch of the two store files; null when the folder is not there or
  // the system cannot watch (the caller then looks now and then).
  std::unique_ptr<FolderWatch> WatchFiles();
  // The stamp of the store file `store_name`; a default stamp when it has
  // none.
  FileStamp StampOf(std::string_view store_name);

  // The kept damaged copies of the store file `store_name`, oldest first;
  // the names that only look like copies go to `*foreign` when given.
  std::vector<std::string> DamagedCopies(std::string_view store_name,
                                         std::vector<std::string>* foreign = nullptr);
  // The copies that recover merged, oldest first.
  std::vector<std::string> RecoveredCopies(std::string_view store_name);
  // Marks a kept copy as merged by recover, under the folder's lock; 0, or
  // the status of what failed.
  FileStatus MarkRecovered(std::string_view store_name, std::string_view copy_name);
  // Removes the copies of a store that recover merged, under the folder's
  // lock, each found as RecoveredCopies finds it, never another file; the
  // names removed go to `*removed`. Whether every one went; when not, the
  // copy that stayed goes to `*kept`.
  bool RemoveRecoveredCopies(std::string_view store_name, std::vector<std::string>* removed,
                             std::string* kept);

  // Reads the file `name` of the data folder whole (a store file or a kept
  // copy, to salvage), with the bound every store file has.
  FileError ReadWhole(std::string_view name, std::vector<uint8_t>* bytes);

 private:
  FileStatus ChangeDataLocked(DataChange change);
  FileStatus ChangeProfileLocked(const ProfileChange& change, StoreState* before);
  // Whether the data folder is not made yet, so that no store is there.
  bool NothingMadeYet();

  Platform* const platform_;
  DataFolder folder_;
  std::optional<DataStore> data_;
};

}  // namespace zelvo
