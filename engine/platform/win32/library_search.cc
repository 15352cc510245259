#include "engine/platform/win32/library_search.h"

#include <windows.h>

namespace zelvo {

void RestrictLibrarySearch() {
  // Windows 7 has the call only with an update: asked for by name, and
  // without it at least the current folder is taken out of the search.
  using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
  const auto set_default = reinterpret_cast<SetDefaultDirectories>(reinterpret_cast<void (*)()>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (set_default == nullptr ||
      !set_default(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR)) {
    ::SetDllDirectoryW(L"");
  }
}

}  // namespace zelvo
