#include "engine/salvage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/chunk_digest.h"
#include "engine/coding.h"
#include "engine/entry_chunk.h"

namespace zelvo {
namespace {

bool IsProfileTag(ChunkTag tag) { return tag == kProfileDetailsTag || tag == kProfileMemberTag; }

// Whether `chunk` is whole for a store of this kind: a tag it knows, data
// that decodes to the last byte, or a checksum of 16 bytes.
bool Plausible(Salvage::Kind kind, const ChunkView& chunk) {
  if (chunk.tag == kChecksumTag) return chunk.data.size() == kDigestSize;
  size_t unread = 1;
  if (chunk.tag == kEntryTag && kind != Salvage::Kind::kUserProfile) {
    std::u16string key;
    std::vector<std::u16string> values;
    return DecodeEntry(chunk.data, &key, &values, &unread) && unread == 0;
  }
  if (IsProfileTag(chunk.tag) && kind != Salvage::Kind::kDataStore) {
    UserProfile profile;
    return DecodeProfileChunk(chunk.tag, chunk.data, &profile, &unread) && unread == 0;
  }
  return false;
}

// The key of the entry whose chunk begins at `bytes`, when its tag and its
// key can still be read.
std::optional<std::u16string> KeyAt(std::span<const uint8_t> bytes) {
  if (bytes.size() < kChunkHeaderSize || ChunkTag(DecodeFixed32(bytes.data())) != kEntryTag) {
    return std::nullopt;
  }
  std::span<const uint8_t> data = bytes.subspan(kChunkHeaderSize);
  std::u16string key;
  if (!DecodeString(&data, &key)) return std::nullopt;
  return key;
}

}  // namespace

Salvage SalvageStore(Platform* platform, std::span<const uint8_t> bytes) {
  Salvage salvage;
  if (bytes.size() >= kMagicSize) {
    const ChunkTag magic(DecodeFixed32(bytes.data()));
    if (magic == kDataStoreMagic) salvage.kind = Salvage::Kind::kDataStore;
    if (magic == kUserProfileMagic) salvage.kind = Salvage::Kind::kUserProfile;
  }
  ChunkDigest digest;
  bool hashing = digest.Start(platform);
  std::optional<std::span<const uint8_t>> checksum;
  // Where the bytes that no whole chunk covers began, while the walk is in
  // them.
  constexpr size_t kNotLost = SIZE_MAX;
  size_t lost_from = kNotLost;
  const auto close_lost = [&](size_t end) {
    if (lost_from == kNotLost) return;
    salvage.lost.push_back({lost_from, end - lost_from, KeyAt(bytes.subspan(lost_from))});
    lost_from = kNotLost;
  };
  size_t at = std::min(kMagicSize, bytes.size());
  while (at < bytes.size()) {
    std::span<const uint8_t> rest = bytes.subspan(at);
    ChunkView chunk;
    if (!TakeChunk(&rest, &chunk) || !Plausible(salvage.kind, chunk)) {
      if (lost_from == kNotLost) lost_from = at;
      ++at;
      continue;
    }
    close_lost(at);
    if (chunk.tag == kChecksumTag) {
      checksum = chunk.data;
    } else {
      hashing = hashing && digest.AddChunk(chunk.tag, chunk.data);
      if (chunk.tag == kEntryTag) {
        if (salvage.kind == Salvage::Kind::kUnknown) salvage.kind = Salvage::Kind::kDataStore;
        std::u16string key;
        std::vector<std::u16string> values;
        DecodeEntry(chunk.data, &key, &values);
        salvage.entries.push_back({at, DataEntry(std::move(key), std::move(values))});
      } else {
        if (salvage.kind == Salvage::Kind::kUnknown) salvage.kind = Salvage::Kind::kUserProfile;
        DecodeProfileChunk(chunk.tag, chunk.data, &salvage.profile);
        (chunk.tag == kProfileDetailsTag ? salvage.has_details : salvage.has_member_id) = true;
      }
    }
    at += chunk.size();
  }
  close_lost(bytes.size());
  uint8_t computed[kDigestSize];
  salvage.verified = salvage.lost.empty() && checksum && hashing && digest.Finish(computed) &&
                     std::memcmp(computed, checksum->data(), kDigestSize) == 0;
  return salvage;
}

}  // namespace zelvo
