#include "engine/store_file.h"

#include <algorithm>
#include <limits>

#include "engine/result_code.h"

namespace zelvo {
namespace {

FileStatus ReadChunks(Platform* platform, const Folder* folder, std::string_view name,
                      ChunkTag magic, std::initializer_list<ChunkTag> known_tags,
                      const ChunkDecoder& decode, StoreFileRead* read) {
  ChunkReader file(platform);
  FileStatus status = file.Open(folder, name, magic);
  read->unreadable = file.unreadable();
  read->open_error = file.open_error();
  read->fault_offset = 0;
  read->fault_located = status == result::kBadData;
  read->unknown_tags.clear();
  if (status != 0) return status;
  if (read->digest_states != nullptr) {
    file.KeepDigestStates(read->digest_state_interval, read->digest_states);
  }
  read->stamp = file.stamp();
  Chunk chunk;
  while ((status = file.ReadChunk(&chunk)) == 0) {
    if (chunk.tag() != kChecksumTag &&
        std::find(known_tags.begin(), known_tags.end(), chunk.tag()) == known_tags.end()) {
      read->unknown_tags.push_back(chunk.tag());
    }
    if (!decode(chunk)) {
      read->fault_offset = file.chunk_offset();
      read->fault_located = true;
      return result::kBadChecksum;
    }
  }
  // A chunk cut short, or a length past the end, is found where it begins.
  read->fault_located = status != result::kEndOfFile;
  if (status == result::kEndOfFile) status = file.VerifyChecksum(chunk);
  read->fault_offset = file.chunk_offset();
  read->tail = file.Tail();
  if (status == 0 && read->bytes != nullptr) *read->bytes = file.TakeBytes();
  file.Close();
  return status;
}

}  // namespace

FileStatus ReadStoreFile(Platform* platform, const Folder* folder, std::string_view name,
                         ChunkTag magic, std::initializer_list<ChunkTag> known_tags,
                         const ChunkDecoder& decode, StoreFileRead* read) {
  return read->status = ReadChunks(platform, folder, name, magic, known_tags, decode, read);
}

bool IsDamage(FileStatus status, const StoreFileRead& read) {
  return !read.unreadable && (status == result::kReadFailed || status == result::kBadData ||
                              status == result::kBadChecksum);
}

bool MustKeepAside(FileStatus status, const StoreFileRead& read) {
  return IsDamage(status, read) || (status == 0 && !read.unknown_tags.empty());
}

FileStatus PrepareChunk(Chunk* chunk, ChunkTag tag, size_t length) {
  chunk->set_tag(tag);
  if (length > std::numeric_limits<uint32_t>::max()) return result::kWriteFailed;
  return chunk->Allocate(static_cast<uint32_t>(length)) ? 0 : result::kOutOfMemory;
}

FileStatus FinishStoreFile(ChunkWriter* file) {
  const FileStatus status = file->WriteChecksum();
  const FileStatus closed = file->Close();
  return status != 0 ? status : closed;
}

}  // namespace zelvo
