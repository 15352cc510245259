// The two steps every store file takes in the shared folder: read whole, and
// put in place durably.
//
// A file's size is chosen by whoever wrote it, so nothing larger than a
// store file can be is ever read: memory and time stay bounded by the
// format, whatever the file claims or holds (a sparse file of many gigabytes
// takes no disk but would take memory).
//
// A file takes its place by rename only: once its data is on the disk, and
// the folder is flushed after, so that after a crash the name gives either
// the old file or the whole new one, never a part.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/chunk.h"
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

// Flushes and closes `file`, written under the name `temporary` in `folder`,
// and renames it to `name` over whatever is there. On failure the temporary
// file goes. `*replaced` tells whether the rename happened; the status is
// 0, or 23 (cannot write) when any step failed, a failed folder flush after
// the rename too, which cannot be undone.
FileStatus ReplaceDurably(Platform* platform, const Folder& folder,
                          std::unique_ptr<WritableFile> file, std::string_view temporary,
                          std::string_view name, bool* replaced);

// Renames `from` to `to`, never over another file, and flushes the folder;
// 0 or 23 (cannot write).
FileStatus RenameDurably(Platform* platform, const Folder& folder, std::string_view from,
                         std::string_view to);

}  // namespace zelvo
