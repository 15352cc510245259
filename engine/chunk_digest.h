// The checksum of a store file: the MD5 digest of a salt and then of the
// data of every chunk but "CKSM", in file order. Readers and writers feed it
// chunk by chunk; since it runs over the chunk data in order, its state
// before a chunk is the same for every file that begins with the same
// chunks, so a writer can resume from a state kept while reading or writing
// the file it replaces.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/chunk_format.h"
#include "engine/platform/platform.h"

namespace zelvo {

// The digest's running state after the data of every chunk that lies before
// file offset `offset`, a chunk boundary.
struct DigestState {
  size_t offset = 0;
  std::shared_ptr<const Md5Hash> hash;
};

class ChunkDigest {
 public:
  ChunkDigest() = default;
  ChunkDigest(const ChunkDigest&) = delete;
  ChunkDigest& operator=(const ChunkDigest&) = delete;

  // Starts afresh with the salt, for a file whose first chunk follows the
  // magic. False when the hashing service is not available.
  bool Start(Platform* platform);
  // Forgets everything fed so far.
  void Reset();

  // After Start, before any chunk: the data of the chunks before
  // `state.offset` is in `state` already. Those chunks are still handed
  // over, but not hashed again. False when the state cannot be copied.
  bool Resume(const DigestState& state);
  // After Start (and Resume), before any chunk: keeps a copy of the state
  // at the first chunk boundary at least `interval` bytes after the
  // previous one kept (or the state resumed from), appending it to
  // `*states`.
  void KeepStates(size_t interval, std::vector<DigestState>* states);

  // Feeds the data of the next chunk of the file, unless it is a checksum
  // or lies before the state resumed from; keeps a copy of the state first
  // when one is due.
  bool AddChunk(ChunkTag tag, std::span<const uint8_t> data);
  // AddChunk for every chunk in `chunks` (whole chunks, laid out as in a
  // file).
  bool AddChunks(std::span<const uint8_t> chunks);
  // How many of the next `size` bytes of chunks lie before the state resumed
  // from: chunks whose data is in the state already, which AddChunks passes
  // over without a look.
  size_t ResumedBytes(size_t size) const;

  // The digest of what was fed; nothing can be fed after it.
  bool Finish(uint8_t digest[kDigestSize]);

 private:
  // Small pieces are gathered first: each call into the hashing service
  // costs more than hashing a chunk of a few bytes.
  bool Hash(std::span<const uint8_t> data);
  bool FlushPending();

  std::unique_ptr<Md5Hash> hash_;
  std::vector<uint8_t> pending_;
  bool finished_ = false;
  uint8_t digest_[kDigestSize] = {};
  size_t position_ = kMagicSize;  // file offset of the next chunk
  size_t resume_offset_ = 0;
  std::vector<DigestState>* kept_states_ = nullptr;
  size_t keep_interval_ = 0;
  size_t next_keep_ = 0;
};

}  // namespace zelvo
