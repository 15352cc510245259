#include "engine/store_state.h"

#include <cstdio>

#include "engine/result_code.h"
#include "engine/shared_files.h"

namespace zelvo {

StoreState StoreState::Of(const StoreFileRead& read) {
  const FileStatus status = read.status;
  StoreState state;
  state.status = status;
  state.open_error = read.open_error;
  state.fault_offset = read.fault_offset;
  state.fault_located = read.fault_located;
  state.unknown_tags = read.unknown_tags;
  if (read.unreadable || read.open_error == FileError::kNotAFile) {
    state.kind = Kind::kUnreadable;
  } else if (read.open_error == FileError::kMissing) {
    state.kind = Kind::kMissing;
  } else if (status == 0) {
    state.kind = Kind::kSound;
  } else {
    state.kind = IsDamage(status, read) ? Kind::kDamaged : Kind::kUnreadable;
  }
  return state;
}

std::string_view StoreState::Name() const {
  switch (kind) {
    case Kind::kSound:
      return "sound";
    case Kind::kMissing:
      return "missing";
    case Kind::kDamaged:
      return "damaged";
    case Kind::kUnreadable:
      break;
  }
  return "unreadable";
}

std::string StoreState::Problem() const {
  const std::string code = std::string(ResultText(status)) + " (" + std::to_string(status) + ")";
  if (kind == Kind::kDamaged) {
    if (!fault_located) {
      return code +
             ": the checksum does not match the content, and a digest of the whole file "
             "cannot tell which byte is damaged";
    }
    return code + ", first fault at byte " + std::to_string(fault_offset);
  }
  switch (open_error) {
    case FileError::kNotAFile:
      return "not a regular file (a link, a folder, a device)";
    case FileError::kUnavailable:
      return "access refused or an I/O error";
    case FileError::kReadFailed:
      return "reading it failed (an I/O error)";
    case FileError::kMoreThanOneName:
      return "it has more than one name (a hard link), so it may be anybody's file; it is "
             "neither read nor replaced";
    case FileError::kTooLarge:
      return "it is larger than " + std::to_string(kMaxStoreFileSize >> 20) +
             " MiB, more than a store can hold; it is neither read nor replaced";
    case FileError::kNone:
    case FileError::kMissing:
      break;
  }
  return code;
}

std::vector<std::string> StoreState::UnknownTags() const {
  std::vector<std::string> texts;
  for (const ChunkTag tag : unknown_tags) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
      const char c = static_cast<char>(tag.raw() >> (8 * i));
      if (c < 0x21 || c > 0x7e) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(tag.raw()));
        text = hex;
        break;
      }
      text += c;
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace zelvo
