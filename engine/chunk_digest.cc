#include "engine/chunk_digest.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/checksum_salt.h"

namespace zelvo {
namespace {

const uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// Pieces of this size or more go to the hashing service at once.
constexpr size_t kGather = 16 * 1024;

}  // namespace

bool ChunkDigest::Start(Platform* platform) {
  Reset();
  hash_ = platform->NewMd5();
  return hash_ && hash_->Update(Bytes(kChecksumSaltFirstPiece), kChecksumSaltFirstPiece.size()) &&
         hash_->Update(Bytes(kChecksumSaltSecondPiece), kChecksumSaltSecondPiece.size());
}

void ChunkDigest::Reset() {
  hash_.reset();
  pending_.clear();
  finished_ = false;
  position_ = kMagicSize;
  resume_offset_ = 0;
  kept_states_ = nullptr;
}

bool ChunkDigest::Resume(const DigestState& state) {
  std::unique_ptr<Md5Hash> copy = state.hash->Copy();
  if (!copy) return false;
  hash_ = std::move(copy);
  pending_.clear();
  resume_offset_ = state.offset;
  return true;
}

void ChunkDigest::KeepStates(size_t interval, std::vector<DigestState>* states) {
  kept_states_ = states;
  keep_interval_ = std::max<size_t>(interval, 1);
  next_keep_ = std::max(resume_offset_, position_) + keep_interval_;
}

bool ChunkDigest::AddChunk(ChunkTag tag, std::span<const uint8_t> data) {
  const size_t offset = position_;
  position_ += kChunkHeaderSize + data.size();
  if (tag == kChecksumTag || offset < resume_offset_) return true;
  if (kept_states_ != nullptr && offset >= next_keep_) {
    if (!FlushPending()) return false;
    std::unique_ptr<Md5Hash> copy = hash_->Copy();
    if (copy) {
      kept_states_->push_back({offset, std::move(copy)});
      next_keep_ = offset + keep_interval_;
    } else {
      kept_states_ = nullptr;  // the caller goes without
    }
  }
  return Hash(data);
}

size_t ChunkDigest::ResumedBytes(size_t size) const {
  return position_ < resume_offset_ ? std::min(size, resume_offset_ - position_) : 0;
}

bool ChunkDigest::AddChunks(std::span<const uint8_t> chunks) {
  // Chunks that lie before the state resumed from need no look: the state
  // lies on a chunk boundary of these very chunks.
  const size_t known = ResumedBytes(chunks.size());
  position_ += known;
  chunks = chunks.subspan(known);
  // Every caller hands whole chunks.
  for (ChunkView chunk; TakeChunk(&chunks, &chunk);) {
    if (!AddChunk(chunk.tag, chunk.data)) return false;
  }
  return true;
}

bool ChunkDigest::Finish(uint8_t digest[kDigestSize]) {
  if (!hash_) return false;
  if (!finished_) {
    if (!FlushPending() || !hash_->Finish(digest_)) return false;
    finished_ = true;
  }
  std::memcpy(digest, digest_, kDigestSize);
  return true;
}

bool ChunkDigest::Hash(std::span<const uint8_t> data) {
  // Nothing can be added once the digest is finished.
  if (finished_ || !hash_) return false;
  if (pending_.size() + data.size() > kGather && !FlushPending()) return false;
  if (data.size() >= kGather) return hash_->Update(data.data(), data.size());
  pending_.insert(pending_.end(), data.begin(), data.end());
  return true;
}

bool ChunkDigest::FlushPending() {
  const bool ok = pending_.empty() || hash_->Update(pending_.data(), pending_.size());
  pending_.clear();
  return ok;
}

}  // namespace zelvo
