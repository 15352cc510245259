#include "engine/shared_files.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "engine/result_code.h"

namespace zelvo {

FileError ReadWholeFile(Platform* platform, const Folder& folder, std::string_view name,
                        std::vector<uint8_t>* bytes, FileStamp* stamp) {
  bytes->clear();
  FileError error = FileError::kUnavailable;
  const std::unique_ptr<ReadableFile> file = platform->OpenForReading(folder, name, &error);
  if (!file) return error;
  *stamp = file->Stamp();
  if (stamp->size > kMaxStoreFileSize) return FileError::kTooLarge;
  try {
    bytes->resize(static_cast<size_t>(stamp->size));
  } catch (const std::bad_alloc&) {
    return FileError::kTooLarge;
  } catch (const std::length_error&) {
    return FileError::kTooLarge;
  }
  // A file that grew since it was opened is read as far as it was then.
  size_t filled = 0;
  while (filled < bytes->size()) {
    size_t got = 0;
    if (!file->Read(bytes->data() + filled, bytes->size() - filled, &got)) {
      bytes->clear();
      return FileError::kReadFailed;
    }
    if (got == 0) break;
    filled += got;
  }
  bytes->resize(filled);
  return FileError::kNone;
}

FileStatus ReplaceDurably(Platform* platform, const Folder& folder,
                          std::unique_ptr<WritableFile> file, std::string_view temporary,
                          std::string_view name, bool* replaced) {
  *replaced = false;
  bool ok = file->Sync();
  ok = file->Close() && ok;
  file.reset();
  if (ok && platform->RenameFile(folder, temporary, name, true)) {
    *replaced = true;
    return platform->SyncFolder(folder) ? 0 : result::kWriteFailed;
  }
  platform->RemoveFile(folder, temporary);
  return result::kWriteFailed;
}

FileStatus RenameDurably(Platform* platform, const Folder& folder, std::string_view from,
                         std::string_view to) {
  return platform->RenameFile(folder, from, to, false) && platform->SyncFolder(folder)
             ? 0
             : result::kWriteFailed;
}

}  // namespace zelvo
