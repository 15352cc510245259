// What a read of a store file found: the file is sound, missing, damaged
// (where) or unreadable (why), in words a person reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/store_file.h"

namespace zelvo {

struct StoreState {
  enum class Kind { kSound, kMissing, kDamaged, kUnreadable };

  // What a read found.
  static StoreState Of(const StoreFileRead& read);

  // Sound or missing (an empty store).
  bool Usable() const { return kind == Kind::kSound || kind == Kind::kMissing; }
  // "sound", "missing", "damaged" or "unreadable".
  std::string_view Name() const;
  // What is wrong, for a damaged or unreadable file: "Bad Data (22), first
  // fault at byte 0", "Bad checksum in Zelvo data (25): the checksum does
  // not match the content, ...", "access refused or an I/O error".
  std::string Problem() const;

  // The tags of a sound file's chunks that the store does not know, as
  // text: "ZDT3" (printable ASCII) or "0x00544d5a".
  std::vector<std::string> UnknownTags() const;

  Kind kind = Kind::kSound;
  FileStatus status = 0;
  size_t fault_offset = 0;  // of a damaged file
  bool fault_located = false;
  FileError open_error = FileError::kNone;
  std::vector<ChunkTag> unknown_tags;  // of a sound file
};

}  // namespace zelvo
