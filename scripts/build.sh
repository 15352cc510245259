#!/usr/bin/env bash
# Configures and builds one build tree:
#   plain     build/            the Linux build: engine, library, hosts, Qt tool, tests
#   sanitize  build-sanitize/   AddressSanitizer and UndefinedBehaviorSanitizer,
#                               the engine and the library with their tests
#   fuzz      build-fuzz/       the libFuzzer targets, with clang
#   win32     build-win32/      the Windows build for i686 (mingw-w64), tests included
#   win64     build-win64/      the Windows build for x86_64
# The Debian packages are built by scripts/debian-packages.sh, the Windows
# setup program and SDK by scripts/windows-packages.sh. ZELVO_VERSION=x.y.z
# gives the Windows binaries another version than the project's.
set -euo pipefail
cd "$(dirname "$0")/.."

kind=${1:-plain}
case "$kind" in
  plain) dir=build; flags=() ;;
  sanitize) dir=build-sanitize; flags=(-DZELVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DZELVO_BUILD_TOOL=OFF) ;;
  fuzz)
    dir=build-fuzz
    flags=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZELVO_SANITIZE=ON
           -DZELVO_BUILD_FUZZERS=ON -DZELVO_BUILD_TESTS=OFF -DZELVO_BUILD_TOOL=OFF)
    ;;
  win32) dir=build-win32; flags=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake) ;;
  win64) dir=build-win64; flags=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake) ;;
  *) echo "usage: $0 [plain|sanitize|fuzz|win32|win64]" >&2; exit 2 ;;
esac

cmake -S . -B "$dir" -G Ninja -DZELVO_WERROR=ON -DZELVO_RELEASE_VERSION="${ZELVO_VERSION:-}" \
  "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
