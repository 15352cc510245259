// The user profile: the machine user's personal details, kept in "user.zu2"
// in the data folder and read afresh by every command that needs it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/chunk.h"
#include "engine/platform/platform.h"
#include "engine/store_file.h"

namespace zelvo {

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
