#include "engine/platform/no_destructor.h"
#include "engine/platform/posix/posix_platform.h"

namespace zelvo {

Platform* Platform::Default() {
  // Never destroyed: the platform must outlive every static object using it.
  static NoDestructor<PosixPlatform> platform;
  return platform.get();
}

}  // namespace zelvo
