// Damaged store files kept aside. A store file that cannot be read as a
// store (wrong magic, cut short, a length past its end, a bad checksum), or
// that holds chunks of tags the store does not know, is read as well as it
// can be and replaced by the next change, but never destroyed: before the
// change replaces it, it is set aside under the name
// "<name>.damaged-<UTC time as YYYYMMDDTHHMMSSZ>" for `zelvo check` and
// `zelvo recover`. Setting aside renames the file, so it writes nothing and
// reads nothing, whatever its size. The three newest copies of each store
// stay; only copies stamped with a real time, not later than now, take part
// in that count, so that names others plant can never push a real copy out.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chunk.h"
#include "engine/platform/platform.h"

namespace zelvo {

inline constexpr char kDamagedInfix[] = ".damaged-";
// A kept copy that `zelvo recover` merged takes this infix in place of
// kDamagedInfix, so that it is never merged again unless named.
inline constexpr char kRecoveredInfix[] = ".recovered-";
inline constexpr size_t kDamagedCopiesKept = 3;

// Gives the store file `store_name` of `folder` the name of a new kept copy,
// durably, and stores that name in `*copy_name`. Runs under the folder's
// lock. 0, or the status of what failed (the store file must then not be
// replaced).
FileStatus SetDamagedFileAside(Platform* platform, const Folder& folder,
                               std::string_view store_name, std::string* copy_name);

// Writes a store file anew with `save`, which tells whether its file took
// the store's place. With `keep_aside`, the file there is set aside first:
// should `save` not replace it, the copy gets its name back; once it has,
// the oldest copies beyond kDamagedCopiesKept go. Runs under the folder's
// lock. The status of setting aside, or of `save`.
FileStatus SaveKeepingAside(Platform* platform, const Folder& folder, std::string_view store_name,
                            bool keep_aside, const std::function<FileStatus(bool* replaced)>& save);

// Removes all but the newest kDamagedCopiesKept copies of a store.
void RemoveOldDamagedCopies(Platform* platform, const Folder& folder, std::string_view store_name);

// The kept copies of a store, oldest first: those named with a real UTC
// time not later than `now` and a minute. The others named like a copy go
// to `*foreign` when it is given.
std::vector<std::string> DamagedCopies(Platform* platform, const Folder& folder,
                                       std::string_view store_name,
                                       std::vector<std::string>* foreign = nullptr);

// The copies that recover merged, oldest first (named as DamagedCopies
// wants them, with kRecoveredInfix).
std::vector<std::string> RecoveredCopies(Platform* platform, const Folder& folder,
                                         std::string_view store_name);

// Renames the kept copy `copy_name` of a store to its recovered name (the
// same time), never over another file; 0 or 23 (cannot write).
FileStatus MarkCopyRecovered(Platform* platform, const Folder& folder, std::string_view store_name,
                             std::string_view copy_name);

// "YYYYMMDDTHHMMSSZ" of a time, in UTC.
std::string UtcStamp(std::chrono::system_clock::time_point time);

}  // namespace zelvo
