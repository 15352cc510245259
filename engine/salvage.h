// Salvaging what a damaged store file still holds. The file's chunks are
// walked one frame at a time; where a frame is broken, the walk searches
// forward for the next plausible frame (a tag the store knows or one a byte
// off, a length that fits, data that decodes to the last byte), so that one
// damaged chunk does not lose the chunks after it. The search looks only
// where such a tag begins, and all decoding together is bounded by a
// multiple of the file's size, so a crafted file costs time linear in its
// size. Unless the file's checksum still holds for what was salvaged,
// nothing salvaged can be verified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/data_store.h"
#include "engine/platform/platform.h"
#include "engine/profile_fields.h"
#include "engine/user_profile.h"

namespace zelvo {

struct Salvage {
  enum class Kind { kUnknown, kDataStore, kUserProfile };
  // By the magic, or, where it is damaged, by the chunks found.
  Kind kind = Kind::kUnknown;
  // The file's checksum holds for the chunks salvaged, which are then the
  // file's whole content.
  bool verified = false;

  // Data store: each entry whose chunk was whole, with where it lies.
  struct Entry {
    size_t offset;
    DataEntry entry;
    // Its chunk's tag differed from the entry tag in one byte.
    bool tag_repaired = false;
  };
  std::vector<Entry> entries;

  // User profile: the fields of the chunks that were whole.
  UserProfile profile;
  bool has_details = false;    // "USR2": names, e-mail, country, opt-in
  bool has_member_id = false;  // "USR3"
  // The fields of the profile's chunks that were whole.
  ProfileFields SalvagedFields() const;

  // Bytes that no whole chunk covers, with the key of the entry that began
  // there when its start can still be read.
  struct Lost {
    size_t offset;
    size_t length;
    std::optional<std::u16string> key;
  };
  std::vector<Lost> lost;

  // What is known to be missing past the file's end when it was cut short
  // (it ends inside a chunk, or after a whole chunk with no checksum): the
  // rest of the chunk cut through and the checksum that ends every store
  // file; 0 when it was not cut. What was written after them cannot be told.
  size_t missing_bytes = 0;
  bool cut_short() const { return missing_bytes > 0; }

  // Chunks taken whose tag differed from a known one in one byte.
  size_t repaired_tags = 0;
  // The decoding work allowed for the file ran out: candidates found after
  // that were not tried, and count as lost.
  bool work_bounded = false;
};

// Salvages the bytes of a store file. The platform gives the checksum's
// digest.
Salvage SalvageStore(Platform* platform, std::span<const uint8_t> bytes);

}  // namespace zelvo
