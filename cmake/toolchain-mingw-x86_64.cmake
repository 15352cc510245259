# The Windows build for x86_64 (scripts/build.sh win64).
set(ZELVO_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
