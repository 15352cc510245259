#include "engine/salvage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "engine/chunk_digest.h"
#include "engine/coding.h"
#include "engine/entry_chunk.h"
#include "engine/shared_files.h"

namespace zelvo {
namespace {

bool IsProfileTag(ChunkTag tag) { return tag == kProfileDetailsTag || tag == kProfileMemberTag; }

// Decoding what might be a chunk costs up to its length, and a crafted file
// can offer a candidate every few bytes: all candidates together may decode
// this many times the file's bytes, and a little more, then only whole
// frames are walked.
constexpr size_t kDecodeWorkPerByte = 16;
constexpr size_t kDecodeWorkBase = 1 << 20;

// The tags a store of this kind knows.
std::span<const ChunkTag> KnownTags(Salvage::Kind kind) {
  static constexpr ChunkTag kData[] = {kEntryTag, kChecksumTag};
  static constexpr ChunkTag kProfile[] = {kProfileDetailsTag, kProfileMemberTag, kChecksumTag};
  static constexpr ChunkTag kAny[] = {kEntryTag, kProfileDetailsTag, kProfileMemberTag,
                                      kChecksumTag};
  switch (kind) {
    case Salvage::Kind::kDataStore:
      return kData;
    case Salvage::Kind::kUserProfile:
      return kProfile;
    case Salvage::Kind::kUnknown:
      break;
  }
  return kAny;
}

// The known tag that the four bytes at `at` are, or differ from in one
// byte; none when they are no such tag.
std::optional<ChunkTag> TagNear(Salvage::Kind kind, const uint8_t* at) {
  // "USR2" and "USR3" are a byte apart themselves: a tag that is known
  // comes first.
  for (const int allowed : {0, 1}) {
    for (const ChunkTag tag : KnownTags(kind)) {
      int differing = 0;
      for (int i = 0; i < 4; ++i) differing += at[i] != static_cast<uint8_t>(tag.raw() >> (8 * i));
      if (differing <= allowed) return tag;
    }
  }
  return std::nullopt;
}

// Whether `chunk`, read as a chunk of `tag`, is whole for a store of this
// kind: data that decodes to the last byte, or a checksum of 16 bytes.
bool Plausible(Salvage::Kind kind, ChunkTag tag, std::span<const uint8_t> data) {
  if (tag == kChecksumTag) return data.size() == kDigestSize;
  size_t unread = 1;
  if (tag == kEntryTag && kind != Salvage::Kind::kUserProfile) {
    std::u16string key;
    std::vector<std::u16string> values;
    return DecodeEntry(data, &key, &values, &unread) && unread == 0;
  }
  if (IsProfileTag(tag) && kind != Salvage::Kind::kDataStore) {
    UserProfile profile;
    return DecodeProfileChunk(tag, data, &profile, &unread) && unread == 0;
  }
  return false;
}

// The key of the entry whose chunk begins at `bytes`, when its tag and its
// key can still be read within them.
std::optional<std::u16string> KeyAt(std::span<const uint8_t> bytes) {
  if (bytes.size() < kChunkHeaderSize) return std::nullopt;
  const std::optional<ChunkTag> tag = TagNear(Salvage::Kind::kDataStore, bytes.data());
  if (!tag || *tag != kEntryTag) return std::nullopt;
  std::span<const uint8_t> data = bytes.subspan(kChunkHeaderSize);
  std::u16string key;
  if (!DecodeString(&data, &key)) return std::nullopt;
  return key;
}

// What is missing past the file's end when it ends inside a chunk, or after
// a whole one without the checksum.
void NoteCut(std::span<const uint8_t> bytes, bool has_checksum, Salvage* salvage) {
  constexpr size_t kChecksumChunkSize = kChunkHeaderSize + kDigestSize;
  if (salvage->lost.empty() ||
      salvage->lost.back().offset + salvage->lost.back().length < bytes.size()) {
    // The last chunk was whole: the file is cut only when it lacks its end.
    if (!has_checksum && bytes.size() >= kMagicSize) salvage->missing_bytes = kChecksumChunkSize;
    return;
  }
  const size_t start = salvage->lost.back().offset;
  const std::span<const uint8_t> rest = bytes.subspan(start);
  if (rest.size() < kChunkHeaderSize) {
    // Even a header cut through, when no checksum came before it.
    if (!has_checksum) salvage->missing_bytes = kChunkHeaderSize - rest.size() + kChecksumChunkSize;
    return;
  }
  const std::optional<ChunkTag> tag = TagNear(salvage->kind, rest.data());
  if (!tag) return;
  const size_t end = kChunkHeaderSize + size_t{DecodeFixed32(rest.data() + kChunkTagSize)};
  // A length that no store file could hold, or a checksum not of a digest's
  // size, is damage rather than a cut.
  const bool plausible =
      *tag == kChecksumTag ? end == kChecksumChunkSize : start + end <= kMaxStoreFileSize;
  if (end <= rest.size() || !plausible) return;
  salvage->missing_bytes = end - rest.size() + (*tag == kChecksumTag ? 0 : kChecksumChunkSize);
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
    salvage.lost.push_back(
        {lost_from, end - lost_from, KeyAt(bytes.subspan(lost_from, end - lost_from))});
    lost_from = kNotLost;
  };
  size_t work_left = kDecodeWorkPerByte * bytes.size() + kDecodeWorkBase;
  size_t at = std::min(kMagicSize, bytes.size());
  while (at < bytes.size()) {
    std::span<const uint8_t> rest = bytes.subspan(at);
    ChunkView chunk;
    std::optional<ChunkTag> tag;
    bool whole = false;
    if (TakeChunk(&rest, &chunk) && (tag = TagNear(salvage.kind, bytes.data() + at))) {
      if (chunk.data.size() <= work_left) {
        work_left -= chunk.data.size();
        whole = Plausible(salvage.kind, *tag, chunk.data);
      } else {
        salvage.work_bounded = true;
      }
    }
    if (!whole) {
      // On to the next place where a known tag, or one a byte off, begins.
      if (lost_from == kNotLost) lost_from = at;
      ++at;
      while (at + kChunkTagSize <= bytes.size() && !TagNear(salvage.kind, bytes.data() + at)) ++at;
      if (at + kChunkTagSize > bytes.size()) at = bytes.size();
      continue;
    }
    close_lost(at);
    if (*tag == kChecksumTag) {
      checksum = chunk.data;
    } else {
      // The digest covers data only: a tag a byte off does not change it.
      hashing = hashing && digest.AddChunk(*tag, chunk.data);
      if (*tag == kEntryTag) {
        if (salvage.kind == Salvage::Kind::kUnknown) salvage.kind = Salvage::Kind::kDataStore;
        std::u16string key;
        std::vector<std::u16string> values;
        DecodeEntry(chunk.data, &key, &values);
        salvage.entries.push_back(
            {at, DataEntry(std::move(key), std::move(values)), chunk.tag != *tag});
      } else {
        if (salvage.kind == Salvage::Kind::kUnknown) salvage.kind = Salvage::Kind::kUserProfile;
        DecodeProfileChunk(*tag, chunk.data, &salvage.profile);
        (*tag == kProfileDetailsTag ? salvage.has_details : salvage.has_member_id) = true;
      }
    }
    salvage.repaired_tags += chunk.tag != *tag;
    at += chunk.size();
  }
  close_lost(bytes.size());
  NoteCut(bytes, checksum.has_value(), &salvage);
  uint8_t computed[kDigestSize];
  salvage.verified = salvage.lost.empty() && checksum && hashing && digest.Finish(computed) &&
                     std::memcmp(computed, checksum->data(), kDigestSize) == 0;
  return salvage;
}

ProfileFields Salvage::SalvagedFields() const {
  ProfileFields fields;
  for (const ProfileField& field : kProfileFields) {
    if (field.chunk == kProfileDetailsTag ? has_details : has_member_id) {
      fields[field] = field.Get(profile);
    }
  }
  return fields;
}

}  // namespace zelvo
