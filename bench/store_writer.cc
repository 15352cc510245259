#include "bench/store_writer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/chunk_writer.h"
#include "engine/data_folder.h"
#include "engine/entry_chunk.h"
#include "engine/text.h"

namespace zelvo::bench {

std::string Key(int64_t i) {
  char text[32];
  std::snprintf(text, sizeof text, "KEY%07lld", static_cast<long long>(i));
  return text;
}

void WriteStoreFile(const std::string& folder, int64_t entries) {
  FileError error;
  const std::unique_ptr<Folder> opened = Platform::Default()->OpenFolder(folder, &error);
  ChunkWriter file(Platform::Default());
  if (file.Open(opened.get(), kDataStoreFileName, kDataStoreMagic) != 0) std::abort();
  std::vector<uint8_t> chunk;
  for (int64_t i = 0; i < entries; ++i) {
    const std::vector<std::u16string> values = {u"value-a-" + DecimalText(i),
                                                u"value-b-" + DecimalText(i)};
    EntrySpan span;
    chunk.clear();
    if (!AppendEntryChunk(FromAscii(Key(i)), values, &chunk, &span)) std::abort();
    if (file.WriteChunks(chunk) != 0) std::abort();
  }
  if (file.WriteChecksum() != 0 || file.Close() != 0) std::abort();
}

}  // namespace zelvo::bench
