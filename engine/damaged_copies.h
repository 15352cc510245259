// Damaged store files kept aside. A store file that cannot be read as a
// store (wrong magic, cut short, a length past its end, a bad checksum) is
// read as empty and replaced by the next change, but never destroyed: before
// the change replaces it, a copy of its bytes is kept in the data folder as
// "<name>.damaged-<UTC time as YYYYMMDDTHHMMSSZ>", for `zelvo check` and
// `zelvo recover`. The three newest copies of each store stay.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chunk.h"
#include "engine/platform/platform.h"

namespace zelvo {

inline constexpr char kDamagedInfix[] = ".damaged-";
inline constexpr size_t kDamagedCopiesKept = 3;

// Keeps the store file `store_name` of `folder` aside as a new copy, open
// to every user and durable before this returns, then removes all but the
// newest copies. Runs under the folder's lock. 0, or the status of what
// failed (the store file must then not be replaced).
FileStatus KeepDamagedCopy(Platform* platform, const Folder& folder, std::string_view store_name);

// The names of the kept copies of a store, oldest first.
std::vector<std::string> DamagedCopies(Platform* platform, const Folder& folder,
                                       std::string_view store_name);

// The bytes of the regular file `name` in `folder` (a store file or a kept
// copy), whole; false when they cannot be read.
bool ReadWholeFile(Platform* platform, const Folder& folder, std::string_view name,
                   std::vector<uint8_t>* bytes);

// "YYYYMMDDTHHMMSSZ" of a time, in UTC.
std::string UtcStamp(std::chrono::system_clock::time_point time);

}  // namespace zelvo
