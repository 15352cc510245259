/*
 * Reads a file of a folder into memory whole, within kMaxStoreFileSize. The size comes from the
 * stamp taken at opening; the buffer is sized once and filled by repeated reads.
 */
#include "engine/whole_file.h"

#include <memory>
#include <new>
#include <stdexcept>

namespace zelvo {

FileError ReadWholeFile(Platform* platform, const Folder& folder, std::string_view name,
                        std::vector<uint8_t>* bytes, FileStamp* stamp) {
  // Cleared first, so every failure leaves *bytes empty.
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
    // A read of nothing means the file shrank since opening; the buffer is then cut to what
    // arrived.
    if (got == 0) break;
    filled += got;
  }
  bytes->resize(filled);
  return FileError::kNone;
}

}  // namespace zelvo
