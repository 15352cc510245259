#include "engine/chunk_writer.h"

#include "engine/coding.h"
#include "engine/result_code.h"
#include "engine/shared_files.h"

namespace zelvo {
namespace {

// Writes go through a buffer of this size; larger chunk data is written
// directly.
constexpr size_t kBufferSize = 64 * 1024;
// The device is asked to start writing once this much is written and not yet
// on its way: below it, the extra device request costs more than the
// hashing it lets overlap.
constexpr size_t kWritebackMinimum = 64 * 1024;

}  // namespace

ChunkWriter::~ChunkWriter() { Discard(); }

FileStatus ChunkWriter::Open(const Folder* folder, std::string_view name, ChunkTag magic) {
  Discard();
  replaced_ = false;
  checksum_written_ = false;
  write_failed_ = false;
  unstarted_ = 0;
  if (!digest_.Start(platform_)) return status_ = result::kCryptoUnavailable;
  if (folder != nullptr) {
    file_ =
        platform_->CreateUniqueFile(*folder, std::string(name) + kTemporaryInfix, &temporary_name_);
  }
  if (!file_) {
    digest_.Reset();
    return status_ = result::kOpenFailed;
  }
  folder_ = folder;
  target_name_ = name;
  buffer_.reserve(kBufferSize);
  buffer_.resize(kMagicSize);
  EncodeFixed32(buffer_.data(), magic.raw());
  magic_buffered_ = true;
  return status_ = 0;
}

bool ChunkWriter::ResumeDigest(const DigestState& state) { return digest_.Resume(state); }

void ChunkWriter::KeepDigestStates(size_t interval, std::vector<DigestState>* states) {
  digest_.KeepStates(interval, states);
}

bool ChunkWriter::Append(const uint8_t* data, size_t n) {
  if (!file_->Append(data, n)) return false;
  unstarted_ += n;
  if (unstarted_ >= kWritebackMinimum) {
    file_->StartWriteback();
    unstarted_ = 0;
  }
  return true;
}

bool ChunkWriter::WriteAndHash(std::span<const uint8_t> bytes) {
  if (write_failed_) return false;
  if (bytes.empty()) return true;
  if (!Append(bytes.data(), bytes.size()) || !digest_.AddChunks(bytes)) write_failed_ = true;
  return !write_failed_;
}

bool ChunkWriter::Flush() {
  if (write_failed_) return false;
  if (!buffer_.empty() && !Append(buffer_.data(), buffer_.size())) write_failed_ = true;
  if (!write_failed_) {
    const size_t chunks_start = magic_buffered_ ? kMagicSize : 0;
    if (!digest_.AddChunks(std::span(buffer_).subspan(chunks_start))) write_failed_ = true;
  }
  magic_buffered_ = false;
  buffer_.clear();
  return !write_failed_;
}

FileStatus ChunkWriter::WriteChunk(const Chunk& chunk) {
  if (!file_ || write_failed_) return status_ = result::kWriteFailed;
  const std::span<const uint8_t> data = chunk.bytes();
  if (buffer_.size() + kChunkHeaderSize + data.size() > kBufferSize && !Flush()) {
    return status_ = result::kWriteFailed;
  }
  uint8_t frame[kChunkHeaderSize];
  EncodeChunkHeader(frame, chunk.tag(), chunk.length());
  if (sizeof frame + data.size() <= kBufferSize) {
    buffer_.insert(buffer_.end(), frame, frame + sizeof frame);
    buffer_.insert(buffer_.end(), data.begin(), data.end());
    return status_ = 0;
  }
  // Larger data goes out directly, behind its frame.
  if (!Append(frame, sizeof frame) || !Append(data.data(), data.size()) ||
      !digest_.AddChunk(chunk.tag(), data)) {
    write_failed_ = true;
  }
  return status_ = write_failed_ ? result::kWriteFailed : 0;
}

FileStatus ChunkWriter::WriteChunks(std::span<const uint8_t> chunks) {
  if (!file_ || write_failed_) return status_ = result::kWriteFailed;
  const bool buffered = buffer_.size() + chunks.size() <= kBufferSize;
  if (!buffered && !Flush()) return status_ = result::kWriteFailed;
  // Chunks before the state the digest resumed from are whole already: they
  // are the file's own, unchanged. Only the rest is looked at.
  const size_t known = buffered ? 0 : digest_.ResumedBytes(chunks.size());
  ChunkView chunk;
  for (std::span<const uint8_t> rest = chunks.subspan(known); !rest.empty();) {
    if (!TakeChunk(&rest, &chunk)) {
      // Nothing of it is written, and the file is not to replace the old one.
      write_failed_ = true;
      return status_ = result::kWriteFailed;
    }
  }
  if (buffered) {
    buffer_.insert(buffer_.end(), chunks.begin(), chunks.end());
    return status_ = 0;
  }
  return status_ = WriteAndHash(chunks) ? 0 : result::kWriteFailed;
}

FileStatus ChunkWriter::WriteChecksum() {
  if (file_ && !Flush()) return status_ = result::kWriteFailed;
  if (!digest_.Finish(checksum_.data())) return result::kCryptoUnavailable;
  Chunk checksum;
  checksum.Refer(kChecksumTag, checksum_.data(), kDigestSize);
  const FileStatus status = WriteChunk(checksum);
  checksum_written_ = status == 0;
  return status;
}

FileStatus ChunkWriter::CommitWrite() {
  if (!Flush()) return result::kWriteFailed;
  return ReplaceDurably(platform_, *folder_, std::move(file_), temporary_name_, target_name_,
                        &replaced_);
}

FileStatus ChunkWriter::Close() {
  FileStatus result = 0;
  if (file_ && checksum_written_ && !write_failed_) result = CommitWrite();
  Discard();
  return result;
}

void ChunkWriter::Discard() {
  if (file_) {
    file_.reset();
    platform_->RemoveFile(*folder_, temporary_name_);
  }
  digest_.Reset();
  buffer_.clear();
  magic_buffered_ = false;
  folder_ = nullptr;
  target_name_.clear();
  temporary_name_.clear();
}

}  // namespace zelvo
