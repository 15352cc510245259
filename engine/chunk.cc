#include "engine/chunk.h"

#include <new>

namespace zelvo {

bool Chunk::Allocate(uint32_t length) {
  length_ = 0;
  referred_ = nullptr;
  if (length > capacity_) {
    capacity_ = 0;
    data_.reset(new (std::nothrow) uint8_t[length]);
    if (!data_) return false;
    capacity_ = length;
  }
  length_ = length;
  return true;
}

void Chunk::Refer(ChunkTag tag, const uint8_t* data, uint32_t length) {
  tag_ = tag;
  referred_ = data;
  length_ = length;
}

}  // namespace zelvo
