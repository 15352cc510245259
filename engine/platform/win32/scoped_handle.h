// Handles owned by scope: each released by its own call when the owner
// goes, so that no exit path needs a CloseHandle, FreeLibrary, FindClose,
// DestroyMenu or LocalFree of its own.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace zelvo {

class ScopedHandle {
 public:
  ScopedHandle() = default;
  // Takes `handle`, which may be null or INVALID_HANDLE_VALUE (none).
  explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = other.Release();
    }
    return *this;
  }
  ~ScopedHandle() { Close(); }

  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

  // Gives the handle up without closing it.
  HANDLE Release() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }

  // Closes the handle now; false when the system reports a failure.
  bool Close() {
    const bool closed = !valid() || ::CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The rest are released by calls of their own, through unique_ptr.
struct LibraryRelease {
  void operator()(HMODULE module) const { ::FreeLibrary(module); }
};
using ScopedLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryRelease>;

struct FindRelease {
  void operator()(HANDLE search) const { ::FindClose(search); }
};
// A FindFirstFileW search; make it only of a handle that is not
// INVALID_HANDLE_VALUE.
using ScopedFind = std::unique_ptr<void, FindRelease>;

struct MenuRelease {
  void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};
using ScopedMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuRelease>;

struct LocalRelease {
  void operator()(void* memory) const { ::LocalFree(memory); }
};
// Memory the system allocated for the caller (FormatMessageW,
// CommandLineToArgvW).
template <typename T>
using LocalMemory = std::unique_ptr<T, LocalRelease>;

}  // namespace zelvo
