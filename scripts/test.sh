#!/usr/bin/env bash
# Installs what is missing, then builds and tests every half of Zelvo: the
# plain Linux tree (engine, library, hosts, the Qt tool) and its tests; the
# Debian packages, checked with lintian and (as root) installed, used and
# purged; the AddressSanitizer + UndefinedBehaviorSanitizer tree and its
# tests; each fuzzer for a short time; the Windows library, programs and tool
# for 32 and 64 bits, tested under Wine with one prefix and one virtual
# display; and the Windows setup program and SDK, installed and used in a
# prefix of their own, and the kits that application installers share (NSIS
# and Windows Installer). Fails when the tests changed the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."

# The last release, whose packages the current ones upgrade.
previous_release=efc2dab44c26fb09c0cb8c3e45b4ca73064d6017

scripts/install-deps.sh
# What git sees before the tests; they may add nothing to it.
tree_before=$(git status --porcelain --untracked-files=all 2>/dev/null || true)

scripts/build.sh plain
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600)

# The Debian packages, built the Debian way with the tests at build time;
# checked and installed once the Windows half is done.
scripts/debian-packages.sh

scripts/build.sh sanitize
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-sanitize && ctest --output-on-failure -j "$(nproc)" --timeout 900)

scripts/build.sh fuzz
(cd build-fuzz && ctest --output-on-failure -j "$(nproc)" --timeout 300)

# The Windows library and programs, 32- and 64-bit, under Wine with one
# prefix and one virtual display for the run: their own test suites, then
# the same answers and bytes as the Linux build, then the monitor echo.
scripts/build.sh win32
scripts/build.sh win64
wine_home=$(mktemp -d)
source scripts/virtual-display.sh
start_virtual_display "$wine_home/display"
trap 'wineserver -k 2>/dev/null || true; kill $virtual_display_pid 2>/dev/null || true; rm -rf "$wine_home"' EXIT
export WINEPREFIX=$wine_home/prefix WINEDEBUG=-all DISPLAY=$virtual_display
scripts/wine-run.sh wineboot -i >/dev/null 2>&1 || true
# wineboot leaves work running behind it, which slows every program started
# meanwhile by seconds: wait for it to end.
wineserver -w
# Some kernels run no 32-bit programs: there the 32-bit build is checked only
# as files (its exports and imports), and the 64-bit one runs everything.
runnable=(build-win32 build-win64)
if ! scripts/wine-run.sh --runs-32-bit; then
  echo "This machine runs no 32-bit programs: the 32-bit Windows tests are skipped." >&2
  runnable=(build-win64)
fi
for windows in "${runnable[@]}"; do
  # The tool is a 32-bit program: its window suite runs once, in the first
  # build that runs here.
  skip=()
  [ "$windows" = "${runnable[0]}" ] || skip=(-E zelvo_win32_tool_tests)
  (cd "$windows" && ctest --output-on-failure -j "$(nproc)" --timeout 900 "${skip[@]}")
done
tests/windows/same_bytes_test.sh build build-win32 build-win64
tests/windows/planted_links_test.sh "${runnable[@]}"
tests/windows/monitor_echo_test.sh "${runnable[0]}"
wineserver -k 2>/dev/null || true
# The setup program and the SDK, installed and used in a prefix of their own;
# then the kit shared by the applications' installers, with an older kit
# beside the current one (built first, so that the build trees end current).
ZELVO_VERSION=5.6.0 scripts/windows-packages.sh build-packages-5.6.0
scripts/windows-packages.sh
# Each in a prefix of its own, at the same time: they mostly wait for Wine,
# and meanwhile the Debian packages are built once more with nocheck, and
# as the previous release made them.
tests/windows/installer_test.sh build-packages &
installer_test=$!
tests/windows/msi_test.sh build-packages &
msi_test=$!
previous=()
if git cat-file -e "$previous_release^{commit}" 2>/dev/null; then
  previous=(build-debian-previous)
else
  echo "This clone lacks the previous release $previous_release: no upgrade test." >&2
fi
(
  DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck scripts/debian-packages.sh build-debian-nocheck
  ((${#previous[@]} == 0)) || scripts/debian-packages.sh build-debian-previous "$previous_release"
) >/dev/null &
debian_builds=$!
tests/windows/shared_kit_test.sh build-packages-5.6.0 build-packages
wait "$installer_test"
wait "$msi_test"
wait "$debian_builds"

# The Debian packages checked and (as root) installed, upgraded from the
# previous release's, and tested with autopkgtest.
tests/install/package_test.sh build-debian build-debian-nocheck "${previous[@]}"

tree_after=$(git status --porcelain --untracked-files=all 2>/dev/null || true)
if [ "$tree_after" != "$tree_before" ]; then
  echo "The tests changed the source tree:" >&2
  diff <(echo "$tree_before") <(echo "$tree_after") >&2 || true
  exit 1
fi
