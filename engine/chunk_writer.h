// Writing one store file, whose "CKSM" chunk holds the MD5 digest of a salt
// and every other chunk's data.
//
// Writing never touches the file being replaced: the new content goes to a
// unique file beside it, which replaces the old one by rename only once it is
// complete and flushed. A write that fails or is abandoned leaves the old file
// whole and no temporary file behind. What is written is handed to the system
// in large pieces and hashed after each is on its way to the device, so that
// the hashing overlaps the device's writing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/chunk.h"
#include "engine/chunk_digest.h"
#include "engine/platform/platform.h"

namespace zelvo {

// A file being written is named after the file it replaces, this, and a
// unique suffix.
inline constexpr char kTemporaryInfix[] = ".tmp-";

// One pass of writing one store file: Open, WriteChunk or WriteChunks for the
// chunks, WriteChecksum, Close.
class ChunkWriter {
 public:
  explicit ChunkWriter(Platform* platform) : platform_(platform) {}
  ChunkWriter(const ChunkWriter&) = delete;
  ChunkWriter& operator=(const ChunkWriter&) = delete;
  // Abandons a file not closed: the old one stays.
  ~ChunkWriter();

  // Starts the file that is to replace `name` in `folder`. A null folder
  // (one that cannot be used) cannot be written: 20 (cannot open).
  FileStatus Open(const Folder* folder, std::string_view name, ChunkTag magic);
  FileStatus WriteChunk(const Chunk& chunk);
  // Writes chunks already laid out as in a file (tag, length, data, and the
  // next); 19 (write failed), failing the whole write, when a length runs
  // past the end of
  // `chunks`.
  FileStatus WriteChunks(std::span<const uint8_t> chunks);
  // Appends the "CKSM" chunk; finishes the digest.
  FileStatus WriteChecksum();
  // After Open, before any chunk: the data of the chunks that lie before
  // `state.offset` is in `state` already (ChunkDigest::Resume). False when
  // the state cannot be copied.
  bool ResumeDigest(const DigestState& state);
  // After Open (and ResumeDigest), before any chunk: keeps states of the
  // digest about every `interval` bytes (ChunkDigest::KeepStates).
  void KeepDigestStates(size_t interval, std::vector<DigestState>* states);

  // The result of the last Open or write.
  FileStatus Status() const { return status_; }

  // The digest in the checksum chunk written, which ends the file.
  const std::array<uint8_t, kDigestSize>& checksum() const { return checksum_; }

  // Whether Close put the file written in place of the old one (also when
  // making the folder's entry durable then failed).
  bool replaced() const { return replaced_; }

  // The new file replaces the old one here, and only when its checksum was
  // written: then the data is flushed, renamed over the old file and the
  // folder flushed, and 19 (write failed) is returned when any of that fails.
  // Otherwise the
  // new file is discarded.
  FileStatus Close();

 private:
  // Hands `n` bytes to the file, starting large amounts on their way to the
  // device.
  bool Append(const uint8_t* data, size_t n);
  // Writes `bytes` (whole chunks) to the file and hashes them.
  bool WriteAndHash(std::span<const uint8_t> bytes);
  // Writes out what the buffer holds.
  bool Flush();
  FileStatus CommitWrite();
  // Removes the file being written and forgets it.
  void Discard();

  Platform* const platform_;
  ChunkDigest digest_;
  FileStatus status_ = 0;
  std::unique_ptr<WritableFile> file_;
  const Folder* folder_ = nullptr;
  std::string target_name_;
  std::string temporary_name_;
  // What is not yet handed to the system, whole chunks, after the magic
  // until the first flush.
  std::vector<uint8_t> buffer_;
  bool magic_buffered_ = false;
  size_t unstarted_ = 0;  // bytes written since the device was last asked to start
  bool checksum_written_ = false;
  bool write_failed_ = false;
  bool replaced_ = false;
  std::array<uint8_t, kDigestSize> checksum_ = {};
};

}  // namespace zelvo
