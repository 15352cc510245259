#!/usr/bin/env bash
# The shared-component kit (zelvo.nsh) as a family of applications uses it,
# under Wine in a fresh prefix of its own:
#   shared_kit_test.sh OLDER_PACKAGES_FOLDER CURRENT_PACKAGES_FOLDER
# Two application installers built from the SDK's example script, one with
# the older kit and one with the current: whichever comes first, the files
# are the newer ones and each application counts once; the files stay until
# the last application leaves, and the data folder stays after it. Our own
# setup counts as one application too. An installer calls the library 2,000
# times through ZELVO_COMMAND and goes on intact, and is told when there is
# no library to call. The kit records the folder of each architecture
# (InstallDir), leaves the installer's output folder as it was, replaces
# files in use at the next restart, and keeps files it finds uncounted. Every .exe and .dll of the
# setup and of the SDK carries the version of its kit. The installers are
# 32-bit programs: where none runs, only the versions are checked.
set -euo pipefail
older=$(cd "$1" && pwd)
current=$(cd "$2" && pwd)
source "$(dirname "$0")/own_prefix.sh"
version_of() { basename "$(ls "$1"/zelvo-*-setup.exe)" | sed 's/zelvo-\(.*\)-setup.exe/\1/'; }
older_version=$(version_of "$older")
current_version=$(version_of "$current")

# Each kit's SDK, unpacked, and its version on every binary.
for kit in "$older" "$current"; do
  version=$(version_of "$kit")
  unzip -q "$kit/zelvo-$version-sdk.zip" -d "$work/$version"
  sdk=$work/$version/zelvo-$version-sdk
  mapfile -t binaries < <(find "$sdk" -iname '*.exe' -o -iname '*.dll')
  python3 "$top/tests/windows/file_version.py" --expect "$version" "$kit/zelvo-$version-setup.exe" \
    "${binaries[@]}" >/dev/null || fail "a binary of the $version kit has another version or none"
done

if ! "$run" --runs-32-bit; then
  echo "This machine runs no 32-bit programs: the installers are not tried." >&2
  end_of_test "the versions of both kits hold"
fi

"$run" wineboot -i >/dev/null 2>&1
wineserver -w
files32=(ZelvoTool.exe ZelvoTool-DEU.dll Zelvo.dll zelvo.exe zelvo-monitor.exe)
files64=(Zelvo.dll zelvo.exe)

# Sample applications: Alpha with the older kit, Beta with the current one.
build_application() {
  local name=$1 version=$2
  makensis -V1 -DAPP_NAME="$name" -DOUTFILE="$work/$name-setup.exe" \
    "$work/$version/zelvo-$version-sdk/example/app-setup.nsi" ||
    fail "the example script of the $version kit does not compile"
}
build_application Alpha "$older_version"
build_application Beta "$current_version"

install() {
  "$run" "$1" /S || fail "$(basename "$1") ended with $?"
  wineserver -w
}
uninstall() {
  "$run" "$drive/Program Files (x86)/$1/uninstall.exe" /S || fail "uninstalling $1 ended with $?"
  wineserver -w
}
# The SharedDLLs count of a file: VIEW (32 or 64) and its Windows path.
shared_count() {
  local value
  value=$("$run" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' "/reg:$1" \
    2>/dev/null | tr -d '\r' | grep -iF "    $2    REG_DWORD" | sed 's/.*REG_DWORD *//' || true)
  [ -n "$value" ] && echo $((value)) || echo none
}
# Every file of the kit: there with VERSION and counted COUNT times.
expect_installed() {
  local version=$1 count=$2 what=$3 arch file folder windows view found files
  for arch in x86 x64; do
    if [ "$arch" = x86 ]; then
      folder=$programs32 windows=$windows32 view=32 files=("${files32[@]}")
    else
      folder=$programs64 windows=$windows64 view=64 files=("${files64[@]}")
    fi
    for file in "${files[@]}"; do
      found=$(python3 "$top/tests/windows/file_version.py" "$folder/$file" 2>/dev/null | sed 's/.*: //')
      [ "$found" = "$version.0" ] || fail "$what: $file ($arch) is ${found:-missing}, not $version"
      found=$(shared_count "$view" "$windows\\$file")
      [ "$found" = "$count" ] || fail "$what: $file ($arch) is counted $found times, not $count"
    done
  done
}
# The folder the kit recorded in registry VIEW: Windows path, or "" for none.
expect_install_dir() {
  local view=$1 expected=$2 what=$3 value
  value=$("$run" reg query 'HKLM\Software\Orvane Systems\Zelvo' /v InstallDir "/reg:$view" \
    2>/dev/null | tr -d '\r' | grep -F InstallDir | sed 's/.*REG_SZ *//' || true)
  [ "$value" = "$expected" ] || fail "$what: InstallDir ($view) is '$value', not '$expected'"
}
# Everything but the data folder gone. The folder values go with the last
# count unless the last uninstaller was of the older kit, which knows no
# such value (pass "older" then).
expect_removed() {
  local what=$1 last_kit=${2:-current}
  if [ "$last_kit" = current ]; then
    expect_install_dir 32 "" "$what"
    expect_install_dir 64 "" "$what"
  fi
  [ ! -e "$programs32" ] || fail "$what: left $(ls "$programs32" | xargs)"
  [ ! -e "$programs64" ] || fail "$what: left $(ls "$programs64" | xargs)"
  [ "$(shared_count 32 "$windows32\\Zelvo.dll")" = none ] || fail "$what: a count is left"
  "$run" reg query 'HKLM\Software\Classes\zvm' >/dev/null 2>&1 && fail "$what: the zvm class is left"
  [ -f "$data/data.zd2" ] || fail "$what: the data folder's store is gone"
}
# What an application stored at its install, read by the installed host.
expect_answer() {
  local key=$1 what=$2 answer
  answer=$("$run" "$programs32/zelvo.exe" GETDATA "datakey=\"$key\"" | tr -d '\r')
  [ "$answer" = installed ] || fail "$what: zelvo.exe answered '$answer' for $key"
}

# Older first, then newer: the newer files, two users of each.
install "$work/Alpha-setup.exe"
expect_installed "$older_version" 1 "Alpha alone"
install "$work/Beta-setup.exe"
expect_installed "$current_version" 2 "Alpha, then Beta"
expect_install_dir 32 "$windows32" "Alpha, then Beta"
expect_install_dir 64 "$windows64" "Alpha, then Beta"
[ -f "$drive/Program Files (x86)/Beta/app-setup.nsi" ] && [ ! -e "$programs32/app-setup.nsi" ] ||
  fail "Beta's own file did not land in its own folder after ZELVO_INSTALL"
# Installed again, an application is not counted again.
install "$work/Beta-setup.exe"
expect_installed "$current_version" 2 "Beta installed twice"
uninstall Alpha
expect_installed "$current_version" 1 "Beta left"
expect_answer Beta "Beta left"
uninstall Beta
expect_removed "both uninstalled"

# Newer first, then older: never downgraded.
install "$work/Beta-setup.exe"
install "$work/Alpha-setup.exe"
expect_installed "$current_version" 2 "Beta, then Alpha"
uninstall Beta
expect_installed "$current_version" 1 "Alpha left"
expect_answer Alpha "Alpha left"

# An installer that calls the library through ZELVO_COMMAND ROUNDS times
# (tests/windows/command_rounds.nsi) writes EXPECTED.
expect_rounds() {
  local rounds=$1 expected=$2
  makensis -V1 -DZELVO_REDIST="$work/$current_version/zelvo-$current_version-sdk/redist" \
    -DZELVO_NSH="$work/$current_version/zelvo-$current_version-sdk/nsis/zelvo.nsh" \
    -DROUNDS="$rounds" -DOUTFILE="$work/rounds.exe" "$top/tests/windows/command_rounds.nsi" ||
    fail "the rounds script does not compile"
  "$run" "$work/rounds.exe" || fail "the rounds installer ended with $?"
  wineserver -w
  [ "$(tr -d '\r' <"$work/rounds.txt" 2>/dev/null)" = "$expected" ] ||
    fail "the rounds installer wrote '$(cat "$work/rounds.txt" 2>/dev/null)', not '$expected'"
}

# An installer's own calls of the library, 2,000 of them, cdecl and
# unloading the library after each.
expect_rounds 1000 "1000 rounds|ADDDATA 0 []|GETDATA 0 [one, two]|unloaded|sentinel"
answer=$("$run" "$programs32/zelvo.exe" GETDATA 'datakey="Rounds"' | tr -d '\r')
[ "$answer" = "one, two" ] || fail "after the rounds zelvo.exe answered '$answer'"

# Our own setup is one application of the family.
install "$current/zelvo-$current_version-setup.exe"
expect_installed "$current_version" 2 "Alpha, then the setup"
python3 "$top/tests/windows/file_version.py" --expect "$current_version" \
  "$programs32/uninstall.exe" >/dev/null || fail "the setup's uninstaller has no version"
"$run" "$programs32/uninstall.exe" /S || fail "the setup's uninstaller ended with $?"
wineserver -w
expect_installed "$current_version" 1 "the setup uninstalled"
expect_answer Alpha "the setup uninstalled"
uninstall Alpha
expect_removed "all uninstalled" older

# No library to call: ZELVO_COMMAND says so with its own code.
expect_rounds 1 "1 rounds|ADDDATA -1 []|GETDATA -1 []|unloaded|sentinel"

# Files in use: Alpha's older ones, the library loaded by a running host.
# Beta's install succeeds, counts them, and leaves them to the restart,
# which puts the newer ones in place.
install "$work/Alpha-setup.exe"
(printf 'GETDATA,datakey="Alpha"\n'; sleep 120) | "$run" "$programs32/zelvo.exe" - \
  >"$work/holder.txt" 2>/dev/null &
for _ in $(seq 60); do
  grep -q installed "$work/holder.txt" 2>/dev/null && break
  sleep 0.5
done
grep -q installed "$work/holder.txt" ||
  fail "the host holding the library did not answer: $(cat "$work/holder.txt" 2>/dev/null)"
# Not waiting for the Wine session to end, as install does: the host keeps it
# running, and a new session, like a restart, carries out what waits for one.
"$run" "$work/Beta-setup.exe" /S || fail "Beta's install with files in use ended with $?"
found=$(python3 "$top/tests/windows/file_version.py" "$programs32/Zelvo.dll" | sed 's/.*: //')
[ "$found" = "$older_version.0" ] || fail "the library in use was replaced at once ($found)"
[ "$(shared_count 32 "$windows32\Zelvo.dll")" = 2 ] || fail "the library in use is not counted twice"
"$run" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
  /v PendingFileRenameOperations >/dev/null 2>&1 || fail "no replacement waits for the restart"
wineserver -k 2>/dev/null || true
wineserver -w
"$run" wineboot -r >/dev/null 2>&1
wineserver -w
expect_installed "$current_version" 2 "the files in use, after the restart"
uninstall Alpha
uninstall Beta
expect_removed "the files in use, all uninstalled"

# Files that another program put there without counting them stay for it.
mkdir -p "$programs32" "$programs64"
for file in "${files32[@]}"; do
  cp "$work/$current_version/zelvo-$current_version-sdk/redist/x86/$file" "$programs32/"
done
for file in "${files64[@]}"; do
  cp "$work/$current_version/zelvo-$current_version-sdk/redist/x64/$file" "$programs64/"
done
install "$work/Beta-setup.exe"
expect_installed "$current_version" 2 "uncounted files, then Beta"
uninstall Beta
expect_installed "$current_version" 1 "uncounted files, Beta uninstalled"

end_of_test "the kit shares the files among the applications"
