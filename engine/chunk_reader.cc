#include "engine/chunk_reader.h"

#include <algorithm>
#include <cstring>

#include "engine/coding.h"
#include "engine/result_code.h"
#include "engine/shared_files.h"

namespace zelvo {

FileStatus ChunkReader::Open(const Folder* folder, std::string_view name, ChunkTag magic) {
  Close();
  unreadable_ = false;
  open_error_ = FileError::kNone;
  status_ =
      digest_.Start(platform_) ? ReadWholeFile(folder, name, magic) : result::kCryptoUnavailable;
  if (status_ != 0) Close();
  return status_;
}

FileStatus ChunkReader::ReadWholeFile(const Folder* folder, std::string_view name, ChunkTag magic) {
  const FileError error = folder != nullptr
                              ? zelvo::ReadWholeFile(platform_, *folder, name, &bytes_, &stamp_)
                              : FileError::kUnavailable;
  if (error != FileError::kNone) {
    open_error_ = error;
    // Missing, or no regular file: nothing is there to read. Otherwise the
    // file is there but could not be had, which says nothing of its content.
    unreadable_ = error != FileError::kMissing && error != FileError::kNotAFile;
    return error == FileError::kTooLarge     ? result::kOutOfMemory
           : error == FileError::kReadFailed ? result::kReadFailed
                                             : result::kOpenFailed;
  }
  unreadable_ = false;
  reading_ = true;
  chunk_offset_ = kMagicSize;
  // A file shorter than the magic compares as if padded with zeros.
  uint8_t raw[kMagicSize] = {};
  read_pos_ = std::min<size_t>(sizeof raw, bytes_.size());
  std::copy_n(bytes_.begin(), read_pos_, raw);
  return DecodeFixed32(raw) == magic.raw() ? 0 : result::kBadData;
}

FileStatus ChunkReader::ReadChunk(Chunk* chunk) {
  if (!reading_) return status_ = result::kEndOfFile;
  std::span<const uint8_t> rest = std::span(bytes_).subspan(read_pos_);
  if (rest.size() < kChunkTagSize) return status_ = result::kEndOfFile;
  chunk_offset_ = read_pos_;
  ChunkView next;
  // A chunk cut short, or a length that runs past the end of the file, is
  // damage.
  if (!TakeChunk(&rest, &next)) return status_ = result::kReadFailed;
  chunk->Refer(next.tag, next.data.data(), static_cast<uint32_t>(next.data.size()));
  read_pos_ += next.size();
  if (!digest_.AddChunk(next.tag, next.data)) return status_ = result::kReadFailed;
  return status_ = 0;
}

FileStatus ChunkReader::VerifyChecksum(const Chunk& chunk) {
  uint8_t digest[kDigestSize];
  if (!digest_.Finish(digest)) return result::kCryptoUnavailable;
  // Fewer than 16 bytes (or no chunk at all) cannot hold the digest.
  if (chunk.length() < kDigestSize) return result::kBadChecksum;
  return std::memcmp(digest, chunk.bytes().data(), kDigestSize) == 0 ? 0 : result::kBadChecksum;
}

void ChunkReader::KeepDigestStates(size_t interval, std::vector<DigestState>* states) {
  digest_.KeepStates(interval, states);
}

std::optional<std::array<uint8_t, kDigestSize>> ChunkReader::Tail() const {
  if (bytes_.size() < kDigestSize) return std::nullopt;
  std::array<uint8_t, kDigestSize> tail;
  std::copy(bytes_.end() - kDigestSize, bytes_.end(), tail.begin());
  return tail;
}

std::vector<uint8_t> ChunkReader::TakeBytes() {
  reading_ = false;
  read_pos_ = 0;
  return std::move(bytes_);
}

void ChunkReader::Close() {
  digest_.Reset();
  reading_ = false;
  read_pos_ = 0;
  bytes_.clear();
}

}  // namespace zelvo
