#!/usr/bin/env bash
# The Debian packages of scripts/debian-packages.sh, as Debian, a developer
# and a user see them:
#   package_test.sh PACKAGES_FOLDER [NOCHECK_PACKAGES_FOLDER PREVIOUS_PACKAGES_FOLDER]
# lintian finds no error and no warning; the packages split as a shared
# library's do and declare what they should; the tests ran at build time
# (and not in a build with DEB_BUILD_OPTIONS=nocheck). As root, on a machine
# where Zelvo is not installed, the packages are then installed for real:
# the data folder is made on configure (wherever the caller's environment
# points), every user can use it, pkg-config gives -lzelvo alone, a program
# built against libzelvo-dev gets its dependency on libzelvo5 computed,
# xdg-open hands zvm: links to the tool, the data folder is kept when the
# tools are purged and deleted when zelvo-common is, and the autopkgtests
# pass against the packages. With the previous version's packages, an
# upgrade from them keeps the data, also once zelvo is purged.
set -euo pipefail
packages=$(cd "$1" && pwd)
nocheck_packages=${2:+$(cd "$2" && pwd)}
previous_packages=${3:+$(cd "$3" && pwd)}
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
installed=()
cleanup() {
  ((${#installed[@]})) && dpkg --purge "${installed[@]}" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
deb() { ls "${from:-$packages}"/"$1"_*.deb; }
field() { dpkg-deb -f "$(deb "$1")" "$2"; }

lintian --fail-on error,warning -I -E --pedantic "$packages"/*.changes ||
  fail "lintian finds errors or warnings"

for package in zelvo-common libzelvo5 libzelvo-dev zelvo zelvo-tool python3-zelvo libzelvo5-dbgsym zelvo-dbgsym zelvo-tool-dbgsym; do
  deb "$package" >/dev/null || fail "no package $package"
done
[ "$(field libzelvo5 Section)" = libs ] || fail "libzelvo5 is not in libs"
[ "$(field libzelvo5 Multi-Arch)" = same ] || fail "libzelvo5 is not Multi-Arch: same"
field libzelvo5 Depends | grep -q 'zelvo-common (>= ' || fail "libzelvo5 does not depend on zelvo-common"
[ "$(field zelvo-common Architecture)/$(field zelvo-common Multi-Arch)" = all/foreign ] ||
  fail "zelvo-common is not Architecture: all, Multi-Arch: foreign"
# The module loads the library of its interpreter's architecture: one
# architecture at a time, with that architecture's library.
[ "$(field python3-zelvo Architecture)" != all ] && [ "$(field python3-zelvo Multi-Arch)" = no ] ||
  fail "python3-zelvo is not architecture-dependent, one architecture at a time"
field python3-zelvo Depends | grep -q 'libzelvo5 (= ' || fail "python3-zelvo does not depend on its library"
field python3-zelvo Depends | grep -q python3 || fail "python3-zelvo depends on no Python"
# (grep reads what it searches whole: one that stops at the first match
# would end its writer with SIGPIPE, and pipefail would call that failure.)
grep -q py3compile <<<"$(dpkg-deb -I "$(deb python3-zelvo)" postinst)" ||
  fail "python3-zelvo is not byte-compiled on install"
development_files=$(dpkg-deb -c "$(deb libzelvo-dev)")
grep -q 'examples/host.c$' <<<"$development_files" || fail "libzelvo-dev holds no host.c"
grep -q 'examples/CMakeLists.txt$' <<<"$development_files" || fail "libzelvo-dev holds no CMakeLists.txt"
field zelvo-tool Recommends | grep -q fonts-liberation2 || fail "zelvo-tool recommends no font of Arial's metrics"
copyright=$(dpkg-deb --fsys-tarfile "$(deb zelvo-common)" | tar -xO ./usr/share/doc/zelvo-common/copyright)
grep -q "^License: Expat" <<<"$copyright" || fail "the copyright file does not give the MIT (Expat) licence"
# The suites ran at build time, and not with nocheck.
grep -q "100% tests passed" "$packages/build.log" || fail "the tests did not run at build time"
if [ -n "$nocheck_packages" ]; then
  ! grep -q "tests passed" "$nocheck_packages/build.log" || fail "the tests ran with nocheck"
  [ "$(cd "$nocheck_packages" && ls -- *.deb)" = "$(cd "$packages" && ls -- *.deb)" ] ||
    fail "a build with nocheck makes other packages"
fi
field libzelvo5 Depends | grep -q zelvo-tool && fail "the library pulls the desktop program"
field libzelvo5 Recommends | grep -q zelvo-tool && fail "the library pulls the desktop program"
field zelvo Recommends | grep -q zelvo-tool || fail "zelvo does not recommend the desktop program"
library_files=$(dpkg-deb -c "$(deb libzelvo5)" | awk '$1 ~ /^-/ {print $6}' | grep -v '^./usr/share/doc/')
[ "$library_files" = "./usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/libzelvo.so.5.7.1" ] ||
  fail "libzelvo5 holds more than the library: $library_files"
dpkg-deb -I "$(deb libzelvo5)" symbols | grep -q 'ZelvoCommandW@Base' || fail "libzelvo5 has no symbols file"

if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the packages are not installed." >&2
  exit 0
fi
if dpkg-query -W zelvo-common libzelvo5 zelvo zelvo-tool libzelvo-dev python3-zelvo >/dev/null 2>&1 ||
  [ -e "/var/lib/Orvane Systems/Zelvo" ]; then
  echo "Zelvo is installed here already: the packages are not installed over it." >&2
  exit 0
fi

data="/var/lib/Orvane Systems/Zelvo"

# An upgrade from the previous version keeps the data, and so does a purge
# of zelvo afterwards, whose previous version deleted it.
if [ -n "$previous_packages" ]; then
  installed=(zelvo libzelvo5)
  dpkg -i "$(from=$previous_packages deb libzelvo5)" \
    "$(from=$previous_packages deb zelvo)" >"$work/dpkg.log" 2>&1 ||
    fail "the previous packages did not install: $(cat "$work/dpkg.log")"
  zelvo ADDDATA 'datakey="Kept",datastring="over the upgrade"' || fail "the previous zelvo did not work"
  # As apt upgrades them, ordering the new zelvo before the zelvo-common
  # that breaks the old one.
  installed=(zelvo-common zelvo libzelvo5)
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "$(deb zelvo-common)" "$(deb libzelvo5)" "$(deb zelvo)" >"$work/dpkg.log" 2>&1 ||
    fail "the upgrade failed: $(cat "$work/dpkg.log")"
  dpkg -P zelvo >/dev/null 2>&1 || fail "zelvo did not purge after the upgrade"
  installed=(zelvo-common libzelvo5)
  [ -f "$data/data.zd2" ] || fail "the upgrade and a purge of zelvo lost the data"
  dpkg -i "$(deb zelvo)" >/dev/null 2>&1 || fail "zelvo did not install again"
  [ "$(zelvo GETDATA datakey=kept)" = "over the upgrade" ] || fail "the data did not survive the upgrade"
  dpkg -P zelvo libzelvo5 zelvo-common >/dev/null 2>&1 || fail "the upgraded packages did not purge"
  installed=()
  [ ! -e "$data" ] || fail "purging zelvo-common kept the data folder"
fi

# The configure steps take no setting from the caller's environment.
installed=(python3-zelvo zelvo-tool zelvo libzelvo-dev libzelvo5 zelvo-common)
mkdir "$work/elsewhere"
ZELVO_COMMON_APPDATA=$work/elsewhere dpkg -i "$(deb zelvo-common)" "$(deb libzelvo5)" \
  "$(deb libzelvo-dev)" "$(deb zelvo)" "$(deb zelvo-tool)" "$(deb python3-zelvo)" \
  >"$work/dpkg.log" 2>&1 || fail "the packages did not install: $(cat "$work/dpkg.log")"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "configure followed ZELVO_COMMON_APPDATA"

# The data folder, made on configure and open to every user.
[ -f "$data/fixed.zfix" ] || fail "configure made no data folder"
[ "$(stat -c %a "$data")" = 777 ] || fail "the data folder is not open to every user"
runuser -u nobody -- zelvo ADDDATA 'datakey="Any user",datastring="nobody"' || fail "nobody cannot use the data folder"
[ "$(zelvo GETDATA 'datakey="any user"')" = nobody ] || fail "root does not see what nobody stored"

# The Python module, in Debian's Python, finds the library with no path given.
answer=$(cd "$work" && env -u LD_LIBRARY_PATH -u PYTHONPATH /usr/bin/python3 -c \
  'import zelvo; print(zelvo.command("GETDATA", "datakey=\"Any user\""))')
[ "$answer" = "(<Result.OK: 0>, 'nobody')" ] || fail "python3-zelvo answered $answer"
[ -f /usr/share/doc/libzelvo-dev/examples/Zelvo.cs ] || fail "libzelvo-dev holds no Zelvo.cs"

# A developer's build: pkg-config, find_package, and the dependency that
# dpkg-shlibdeps computes for what was built.
[ "$(pkg-config --cflags --libs zelvo | xargs)" = -lzelvo ] ||
  fail "pkg-config gives '$(pkg-config --cflags --libs zelvo)'"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror "$source/examples/host.c" $(pkg-config --cflags --libs zelvo) -o "$work/host"
ZELVO_COMMON_APPDATA=$work/appdata "$work/host" >/dev/null || fail "the example host failed"
mkdir -p "$work/shlibs/debian"
printf 'Source: host\n\nPackage: host\nArchitecture: any\n' >"$work/shlibs/debian/control"
(cd "$work/shlibs" && dpkg-shlibdeps -O "$work/host") >"$work/substvars" 2>/dev/null
grep -q 'libzelvo5 (>= 5.7.0)' "$work/substvars" || fail "no dependency on libzelvo5: $(cat "$work/substvars")"
cmake -S "$source/examples" -B "$work/example" >/dev/null && cmake --build "$work/example" >/dev/null ||
  fail "find_package(Zelvo) does not build the example"

# zvm: links through xdg-open, as on an X display without a desktop
# environment (xdg-open's generic handler), percent escapes and all.
mkdir -p "$work/home"
source "$source/scripts/virtual-display.sh"
start_virtual_display "$work/display"
trap 'kill "$virtual_display_pid" 2>/dev/null; cleanup' EXIT
open_link() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" DISPLAY="$virtual_display" xdg-open "$1"
}
open_link 'zvm:ADDDATA,datakey=Linked,datastring=opened' || fail "xdg-open failed"
[ "$(zelvo GETDATA datakey=linked)" = opened ] || fail "the zvm: link did not reach the tool"
open_link 'zvm:ADDDATA,datakey=%22Linked%22,datastring=%22a%2C%20b%22' || fail "xdg-open failed"
[ "$(zelvo GETDATA datakey=linked)" = "a, b,opened" ] || fail "the escaped zvm: link answered '$(zelvo GETDATA datakey=linked)'"
[ ! -e "$work/home/.local/share/applications/zvm-handler.desktop" ] ||
  fail "the tool wrote a handler of its own beside the system's"

# The company folder keeps each user's entries theirs.
[ "$(stat -c %a "$(dirname "$data")")" = 1777 ] || fail "the company folder is not sticky"

# The tools removed or purged: the data stays. The library and the shared
# folder removed: the data stays; purged: it goes. Links planted in the data
# folder under our files' names go as links; what they name stays.
victim=$work/victim
mkdir -m 0700 "$victim"
printf secret >"$victim/data.zd2"
chmod 0600 "$victim/data.zd2"
victim_state() { stat -c '%a %U %s' "$victim" "$victim/data.zd2"; ls -A "$victim"; }
before=$(victim_state)
ln -s "$victim/data.zd2" "$data/user.zu2.tmp-Planted1"
ln -s "$victim" "$data/data.zd2.damaged-20260101T000000Z"
dpkg -P zelvo zelvo-tool >/dev/null 2>&1 || fail "the tools did not purge"
installed=(python3-zelvo libzelvo-dev libzelvo5 zelvo-common)
[ -f "$data/data.zd2" ] || fail "purging the tools deleted the data"
dpkg -r "${installed[@]}" >/dev/null 2>&1 || fail "the packages did not remove"
[ -f "$data/data.zd2" ] || fail "remove deleted the data folder"
dpkg -P "${installed[@]}" >/dev/null 2>&1 || fail "the packages did not purge"
installed=()
[ ! -e "$data" ] || fail "purge kept the data folder"
[ "$(victim_state)" = "$before" ] || fail "purge changed what a planted link named"

# A data folder that is a link: purge deletes nothing through it.
dpkg -i "$(deb zelvo-common)" "$(deb libzelvo5)" "$(deb zelvo)" >/dev/null 2>&1 ||
  fail "zelvo did not install again"
installed=(zelvo libzelvo5 zelvo-common)
mv "$data" "$work/moved-data"
ln -s "$victim" "$data"
[ "$(zelvo GETDATA datakey=k; echo "$?")" = 20 ] || fail "a data folder that is a link was used"
dpkg -P "${installed[@]}" >/dev/null 2>&1 || fail "the packages did not purge"
installed=()
[ "$(victim_state)" = "$before" ] || fail "purge deleted through a data folder that is a link"
rm "$data"
rmdir "$(dirname "$data")" 2>/dev/null || true

# The autopkgtests, against these packages, on this machine.
autopkgtest --no-built-binaries "$packages"/*.deb "$source" -- null >"$work/autopkgtest.log" 2>&1 ||
  fail "the autopkgtests failed: $(tail -40 "$work/autopkgtest.log")"
dpkg -P python3-zelvo libzelvo-dev zelvo zelvo-tool libzelvo5 zelvo-common >/dev/null 2>&1 || true
echo "package test passed"
