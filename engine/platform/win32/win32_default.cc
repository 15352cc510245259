#include "engine/platform/no_destructor.h"
#include "engine/platform/win32/win32_platform.h"

namespace zelvo {

Platform* Platform::Default() {
  // Never destroyed: the platform must outlive every static object using it.
  static NoDestructor<Win32Platform> platform;
  return platform.get();
}

}  // namespace zelvo
