// Folders on Windows. A folder below the base folder is held by a handle
// that does not share deletion, as is every folder above it down to the base
// folder: while they are open none of them can be renamed, removed or
// replaced by a junction, so a path through them names what was checked.
// Files are reached by that path and opened without following a reparse
// point.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/win32/scoped_handle.h"
#include "engine/platform/win32/win32_platform.h"

namespace zelvo {

class Win32Folder final : public Folder {
 public:
  using Pins = std::vector<std::shared_ptr<const ScopedHandle>>;

  Win32Folder(std::string path, Pins pins)
      : path_(std::move(path)), wide_(WidePath(path_)), pins_(std::move(pins)) {}

  const std::string& path() const override { return path_; }
  const Pins& pins() const { return pins_; }

  // The folder itself, without the trailing separator (the current folder
  // when it was opened so).
  std::wstring Itself() const {
    return wide_.empty() ? std::wstring(L".") : wide_.substr(0, wide_.size() - 1);
  }
  // The path of `name` in the folder.
  std::wstring Entry(std::string_view name) const { return wide_ + WidePath(std::string(name)); }

 private:
  const std::string path_;
  const std::wstring wide_;
  const Pins pins_;
};

// The folders this platform works on are its own.
inline const Win32Folder& Win32(const Folder& folder) {
  return static_cast<const Win32Folder&>(folder);
}

// Whether the attributes of a name (as GetFileAttributesW gives them) show
// a reparse point. Wine shows a link to be one by its name only: a handle
// opened with FILE_FLAG_OPEN_REPARSE_POINT follows it there. So a handle's
// attributes are checked, and its name's too.
inline bool NameIsReparsePoint(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Security attributes that open a new folder to everyone: the inheritable
// full-control entry for Everyone, in place from the folder's creation on.
class EveryoneSecurity {
 public:
  EveryoneSecurity();
  EveryoneSecurity(const EveryoneSecurity&) = delete;
  EveryoneSecurity& operator=(const EveryoneSecurity&) = delete;
  ~EveryoneSecurity();

  // Null when the entry could not be made (the folder then gets the default
  // security, and the access pass opens it).
  SECURITY_ATTRIBUTES* attributes() { return list_ != nullptr ? &attributes_ : nullptr; }

 private:
  PACL list_ = nullptr;
  SECURITY_DESCRIPTOR descriptor_ = {};
  SECURITY_ATTRIBUTES attributes_ = {};
};

// Merges the Everyone entry into the access list of what `handle` is open
// on (opened with READ_CONTROL and WRITE_DAC). Failures are silent.
void GrantEveryoneAccessOnHandle(HANDLE handle);

}  // namespace zelvo
