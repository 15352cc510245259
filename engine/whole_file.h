// Reading a file of the shared folder whole. Its size is chosen by whoever
// wrote it, so nothing larger than a store file can be is ever read: memory
// and time stay bounded by the format, whatever the file claims or holds
// (a sparse file of many gigabytes takes no disk but would take memory).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"

namespace zelvo {

// The largest file read as a store file: well above a store of a million
// entries (about 100 MB), far below the memory of a small machine.
inline constexpr uint64_t kMaxStoreFileSize = uint64_t{256} << 20;

// Reads the regular file `name` of `folder` (one name only, never through a
// link) into `*bytes`, and its stamp as of opening into `*stamp`. kNone, or
// why it could not be read: what OpenForReading tells, kTooLarge past
// kMaxStoreFileSize or the memory there is, kReadFailed for a failed read.
FileError ReadWholeFile(Platform* platform, const Folder& folder, std::string_view name,
                        std::vector<uint8_t>* bytes, FileStamp* stamp);

}  // namespace zelvo
