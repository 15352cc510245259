// The read and write sequences that every store follows over a chunk file.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/chunk_reader.h"
#include "engine/chunk_writer.h"

namespace zelvo {

// Called for every chunk read, before the checksum is known; returns false
// when the chunk is damaged (a field runs past its end).
using ChunkDecoder = std::function<bool(const Chunk& chunk)>;

// What a read of a store file tells besides its chunks, and what it keeps
// for the caller when asked.
struct StoreFileRead {
  // The status the read ended with (0 for a sound file).
  FileStatus status = 0;
  // The file is there but could not be read (ChunkReader::unreadable): it
  // must be neither replaced nor taken as empty.
  bool unreadable = false;
  // Why the file could not be opened, when it could not.
  FileError open_error = FileError::kNone;
  // The file as of reading.
  FileStamp stamp;
  // The file's last 16 bytes (its checksum), when it was read whole and
  // holds as many.
  std::optional<std::array<uint8_t, kDigestSize>> tail;
  // For a damaged file, the offset of its first fault: 0 for the magic,
  // else the start of the chunk found damaged.
  size_t fault_offset = 0;
  // Whether a fault was found there. A checksum that does not match the
  // content locates nothing: a digest of the whole file cannot tell which
  // byte changed (`fault_offset` is then that of the checksum).
  bool fault_located = false;
  // The tags of the chunks the store does not know, in file order. The
  // checksum does not cover tags: one changed byte in a tag turns an entry
  // into such a chunk, which the store skips.
  std::vector<ChunkTag> unknown_tags;
  // When given: after a read that succeeded, the file's bytes (the chunks
  // handed to the decoder refer into them).
  std::vector<uint8_t>* bytes = nullptr;
  // When given: states of the digest about every `digest_state_interval`
  // bytes (ChunkReader::KeepDigestStates).
  std::vector<DigestState>* digest_states = nullptr;
  size_t digest_state_interval = 0;
};

// Opens the file `name` in `folder` (null: a folder that cannot be used, as
// for a file that cannot be read), hands every chunk to `decode`, notes the
// tags not among `known_tags` (nor the checksum's) and verifies the checksum. Returns 0, the file
// status that ended the read, or 25 (bad checksum) for a chunk that `decode` found damaged; on any
// non-zero result the caller must discard what it decoded. Fills `*read`.
FileStatus ReadStoreFile(Platform* platform, const Folder* folder, std::string_view name,
                         ChunkTag magic, std::initializer_list<ChunkTag> known_tags,
                         const ChunkDecoder& decode, StoreFileRead* read);

// Whether a read's status says that the file's content is damaged (wrong
// magic, cut short, a length past the end, a bad checksum), as opposed to
// missing or unreadable.
bool IsDamage(FileStatus status, const StoreFileRead& read);

// Whether a change must keep the file as read aside before it replaces it:
// the file is damaged, or holds chunks the store does not know and would
// drop.
bool MustKeepAside(FileStatus status, const StoreFileRead& read);

// Fills `chunk` with `tag` and `length` bytes for the caller to encode into:
// 0, 19 (write failed) for a length beyond the 32-bit field, or 24 (out of
// memory) when memory fails.
FileStatus PrepareChunk(Chunk* chunk, ChunkTag tag, size_t length);

// The last step of a save: the checksum, then the replacement of the old
// file. The first failure is the result.
FileStatus FinishStoreFile(ChunkWriter* file);

}  // namespace zelvo
