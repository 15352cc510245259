// Reading one store file: the whole file (within kMaxStoreFileSize) is read
// into memory when it is opened, its chunks are handed out in file order as views into it, and the
// checksum is verified at the end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/chunk.h"
#include "engine/chunk_digest.h"
#include "engine/platform/platform.h"

namespace zelvo {

// One pass over one store file: Open, ReadChunk until it returns non-zero,
// Status, and VerifyChecksum with the last chunk read when that status is 10
// (the end of the file); Close.
class ChunkReader {
 public:
  explicit ChunkReader(Platform* platform) : platform_(platform) {}
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  // Opens the file `name` in `folder` and reads it whole. A null folder (one
  // that cannot be used) cannot be opened: 20 (cannot open), and the file
  // counts as
  // unreadable.
  FileStatus Open(const Folder* folder, std::string_view name, ChunkTag magic);
  // Makes `*chunk` refer to the next chunk of the file: 0, 10 (end of file)
  // at the end, 21 (cannot read) for a chunk cut short or a length past the
  // end.
  FileStatus ReadChunk(Chunk* chunk);
  // Compares the digest with the first 16 data bytes of `chunk`; finishes
  // the digest. Does not change the stored status.
  FileStatus VerifyChecksum(const Chunk& chunk);
  // After Open, before any chunk: keeps states of the digest about every
  // `interval` bytes (ChunkDigest::KeepStates).
  void KeepDigestStates(size_t interval, std::vector<DigestState>* states);

  // The result of the last Open or ReadChunk.
  FileStatus Status() const { return status_; }

  // Whether the last Open failed, or the file could not be read whole, for a
  // reason other than what the file holds: access refused, an I/O error,
  // memory, a second name, a size past kMaxStoreFileSize (then the status is
  // 24, out of memory). A missing file, or one that is no regular file, is
  // not unreadable.
  bool unreadable() const { return unreadable_; }
  // Why the last Open could not open the file, when it could not.
  FileError open_error() const { return open_error_; }

  // The stamp of the file, as of opening.
  const FileStamp& stamp() const { return stamp_; }

  // The file offset of the last chunk handed out, or of the one that could
  // not be read; that of the first chunk before any.
  size_t chunk_offset() const { return chunk_offset_; }

  // The file's last 16 bytes, when it holds as many.
  std::optional<std::array<uint8_t, kDigestSize>> Tail() const;

  // The bytes of the file, whole. The chunks read refer into them and stay
  // valid while the caller keeps them; reading ends.
  std::vector<uint8_t> TakeBytes();

  // Releases everything the object holds.
  void Close();

 private:
  FileStatus ReadWholeFile(const Folder* folder, std::string_view name, ChunkTag magic);

  Platform* const platform_;
  ChunkDigest digest_;
  FileStatus status_ = 0;
  bool unreadable_ = false;
  FileError open_error_ = FileError::kNone;
  bool reading_ = false;
  FileStamp stamp_;
  std::vector<uint8_t> bytes_;
  size_t read_pos_ = 0;
  size_t chunk_offset_ = kMagicSize;
};

}  // namespace zelvo
