#!/usr/bin/env bash
# The Windows Installer fragment of the SDK (msi\zelvo.wxs) as products of
# the family use it, under Wine in a fresh prefix of its own:
#   msi_test.sh PACKAGES_FOLDER
# Two small products built with wixl from the SDK: Alpha of 32 bits, Beta
# of 64 (which brings the 64-bit files too). Installed in turn, removing
# Alpha leaves Zelvo installed and working for Beta; removing Beta removes
# Zelvo's files and folder values, and the data folder stays.
set -euo pipefail
packages=$(cd "$1" && pwd)
source "$(dirname "$0")/own_prefix.sh"
version=$(basename "$(ls "$packages"/zelvo-*-setup.exe)" | sed 's/zelvo-\(.*\)-setup.exe/\1/')
if ! "$run" --runs-32-bit; then
  echo "This machine runs no 32-bit programs: the products are not tried." >&2
  end_of_test "nothing to try"
fi
unzip -q "$packages/zelvo-$version-sdk.zip" -d "$work"
sdk=zelvo-$version-sdk
# wixl takes the files' paths relative to where it runs.
cd "$work"
build_product() {
  local name=$1 arch=$2 win64=$3
  wixl -a "$arch" -I "$sdk/msi" -D ZelvoRedist="$sdk/redist" -D Name="$name" -D Win64="$win64" \
    -D ProductCode="$(python3 -c 'import uuid; print(uuid.uuid4())')" \
    -D UpgradeCode="$(python3 -c 'import uuid; print(uuid.uuid4())')" \
    -o "$name.msi" "$top/tests/windows/msi/product.wxs" "$sdk/msi/zelvo.wxs" 2>"$name.log" ||
    fail "wixl could not build $name: $(cat "$name.log")"
}
build_product Alpha x86 no
build_product Beta x64 yes

"$run" wineboot -i >/dev/null 2>&1
wineserver -w
msiexec() {
  "$run" msiexec "$@" /qn || fail "msiexec $* ended with $?"
  wineserver -w
}
install_dir() {
  "$run" reg query 'HKLM\Software\Orvane Systems\Zelvo' /v InstallDir "/reg:$1" 2>/dev/null |
    tr -d '\r' | grep -F InstallDir | sed 's/.*REG_SZ *//' || true
}
expect_zelvo() {
  local what=$1 file
  for file in ZelvoTool.exe ZelvoTool-DEU.dll Zelvo.dll zelvo.exe zelvo-monitor.exe; do
    [ -f "$programs32/$file" ] || fail "$what: no $file (x86)"
  done
  for file in Zelvo.dll zelvo.exe; do
    [ -f "$programs64/$file" ] || fail "$what: no $file (x64)"
  done
  [ "$(install_dir 32)" = 'C:\Program Files (x86)\Common Files\Orvane Systems\Zelvo\' ] ||
    fail "$what: InstallDir (32) is '$(install_dir 32)'"
  [ "$(install_dir 64)" = 'C:\Program Files\Common Files\Orvane Systems\Zelvo\' ] ||
    fail "$what: InstallDir (64) is '$(install_dir 64)'"
  "$run" reg query 'HKLM\Software\Classes\zvm\shell\open\command' >/dev/null 2>&1 ||
    fail "$what: no zvm: class"
}

msiexec /i Alpha.msi
[ -f "$data/fixed.zfix" ] || fail "Alpha's install made no data folder"
msiexec /i Beta.msi
expect_zelvo "Alpha and Beta"
msiexec /x Alpha.msi
expect_zelvo "Beta left"
for host in "$programs32/zelvo.exe" "$programs64/zelvo.exe"; do
  "$run" "$host" ADDDATA 'datakey="Beta",datastring="installed"' ||
    fail "with Beta left $host answered $?"
done
answer=$("$run" "$programs64/zelvo.exe" GETDATA 'datakey="beta"' | tr -d '\r')
[ "$answer" = installed ] || fail "with Beta left the 64-bit host answered '$answer'"
msiexec /x Beta.msi
[ ! -e "$programs32" ] && [ ! -e "$programs64" ] || fail "Zelvo's files outlived both products"
[ -z "$(install_dir 32)$(install_dir 64)" ] || fail "a folder value outlived both products"
"$run" reg query 'HKLM\Software\Classes\zvm' >/dev/null 2>&1 && fail "the zvm: class outlived both"
[ -f "$data/data.zd2" ] || fail "the data folder's store went with the products"

end_of_test "two products share one Zelvo through Windows Installer"
