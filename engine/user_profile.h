// The user profile: the machine user's personal details, kept in "user.zu2"
// in the data folder and read afresh by every command that needs it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/chunk.h"
#include "engine/platform/platform.h"
#include "engine/store_file.h"

namespace zelvo {

// The profile's file: "ZVU2", one "USR2" chunk with names, e-mail, country
// and opt-in, one "USR3" chunk with the member id, then the checksum.
inline constexpr ChunkTag kUserProfileMagic("ZVU2");
inline constexpr ChunkTag kProfileDetailsTag("USR2");
inline constexpr ChunkTag kProfileMemberTag("USR3");

struct UserProfile;

// Decodes a "USR2" or "USR3" chunk into the fields it holds (any other tag:
// nothing); false when a field runs past the chunk's end. The number of
// bytes behind the fields goes to `*unread` when given.
bool DecodeProfileChunk(ChunkTag tag, std::span<const uint8_t> data, UserProfile* profile,
                        size_t* unread = nullptr);

struct UserProfile {
  std::u16string first_name;
  std::u16string last_name;
  std::u16string email;
  int32_t country_id = 0;
  bool opt_in = false;
  std::u16string member_id;

  // Reads the profile file ("user.zu2") in `folder`. On any failure every field is left at
  // its default and the file status is returned; a damaged chunk counts as a
  // bad checksum (25), so no field of a damaged file is ever used. When given,
  // `*read` tells more of the file (ReadStoreFile): whether it is there but
  // could not be read (so it must not be replaced), where it is damaged.
  FileStatus Load(Platform* platform, const Folder* folder, StoreFileRead* read = nullptr);

  // Writes the profile file in `folder`, replacing it whole.
  FileStatus Save(Platform* platform, const Folder* folder) const;

  // Every field back to its default.
  void Clear() { *this = UserProfile(); }
};

}  // namespace zelvo
