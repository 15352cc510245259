// One chunk of a store file, as a reader hands it out or a writer takes it,
// and the status of the file layer's operations.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/chunk_format.h"

namespace zelvo {

// The status of a file-layer operation; every non-zero status is also a
// command result code.
using FileStatus = uint16_t;

// One chunk's tag and data. A chunk is sized once, before it is filled, and
// never grows while in use; its buffer is kept for the next chunk that fits,
// so a saver reusing one chunk allocates only for the largest. A chunk read
// from a file refers to the reader's copy of the file instead of holding its
// data.
class Chunk {
 public:
  Chunk() = default;
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;

  void set_tag(ChunkTag tag) { tag_ = tag; }
  ChunkTag tag() const { return tag_; }
  uint32_t length() const { return length_; }

  // Makes the data exactly `length` bytes long, contents undefined. False
  // (and an empty chunk) when the memory cannot be had.
  bool Allocate(uint32_t length);
  // Makes the data the `length` bytes at `data`, which the chunk does not own.
  void Refer(ChunkTag tag, const uint8_t* data, uint32_t length);

  // The chunk's own buffer, for filling after Allocate.
  uint8_t* data() { return data_.get(); }
  std::span<const uint8_t> bytes() const {
    return {referred_ != nullptr ? referred_ : data_.get(), length_};
  }

 private:
  ChunkTag tag_;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
  std::unique_ptr<uint8_t[]> data_;
  const uint8_t* referred_ = nullptr;
};

}  // namespace zelvo
