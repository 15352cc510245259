#!/usr/bin/env bash
# Builds the Windows setup program and the SDK from the two cross builds:
#   scripts/windows-packages.sh [FOLDER]      (default: build-packages)
#   FOLDER/zelvo-<version>-setup.exe   (NSIS, packaging/windows/zelvo.nsi)
#   FOLDER/zelvo-<version>-sdk.zip
# The version is the project's, or ZELVO_VERSION (x.y.z) when it is set: the
# binaries' version resources carry it too (an older kit for the tests).
set -euo pipefail
cd "$(dirname "$0")/.."

project_version=$(sed -n 's/^project(Zelvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
version=${ZELVO_VERSION:-$project_version}
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "ZELVO_VERSION must be x.y.z, not '$version'" >&2
  exit 2
fi
export ZELVO_VERSION=$version
scripts/build.sh win32
scripts/build.sh win64

out=$(realpath -m "${1:-build-packages}")
sdk=$out/zelvo-$version-sdk
redist=$sdk/redist
rm -rf "$out"
mkdir -p "$redist/x86" "$redist/x64" "$sdk/include" "$sdk/lib/x86" "$sdk/lib/x64" \
  "$sdk/nsis" "$sdk/msi" "$sdk/bindings" "$sdk/example"

# What ships is stripped of its debugging information: the files the setup
# installs are the SDK's redistributable files.
for file in ZelvoTool.exe ZelvoTool-DEU.dll Zelvo.dll zelvo.exe zelvo-monitor.exe; do
  i686-w64-mingw32-strip -o "$redist/x86/$file" "build-win32/bin/$file"
done
for file in Zelvo.dll zelvo.exe; do
  x86_64-w64-mingw32-strip -o "$redist/x64/$file" "build-win64/bin/$file"
done

# The names of the data folder's files, as the engine spells them.
engine_text() { sed -n "s/.*constexpr char $1\[\] = \"\(.*\)\";/\1/p" "$2"; }
makensis -V2 -DVERSION="$version" -DSTAGE="$redist" -DOUTFILE="$out/zelvo-$version-setup.exe" \
  -DPROFILE_FILE="$(engine_text kUserProfileFileName engine/data_folder.h)" \
  -DDATA_FILE="$(engine_text kDataStoreFileName engine/data_folder.h)" \
  -DMARKER_FILE="$(engine_text kAccessMarkerFileName engine/data_folder.h)" \
  -DLOCK_FILE="$(engine_text kLockFileName engine/platform/win32/win32_files.cc)" \
  -DTEMPORARY_INFIX="$(engine_text kTemporaryInfix engine/chunk_writer.h)" \
  -DDAMAGED_INFIX="$(engine_text kDamagedInfix engine/damaged_copies.h)" \
  packaging/windows/zelvo.nsi

cp library/include/zelvo.h "$sdk/include/"
cp library/zelvo.def "$sdk/lib/"
for arch in x86 x64; do
  build=build-win32
  [ "$arch" = x64 ] && build=build-win64
  cp "$build/bin/zelvo.lib" "$build/library/libzelvo.dll.a" "$sdk/lib/$arch/"
done
cp packaging/windows/zelvo.nsh "$sdk/nsis/"
cp packaging/windows/msi/zelvo.wxs packaging/windows/msi/zelvo-actions.wxi "$sdk/msi/"
cp bindings/python/zelvo.py bindings/python/pyproject.toml bindings/csharp/Zelvo.cs \
  bindings/csharp/Zelvo.Net.csproj "$sdk/bindings/"
cp examples/host.c packaging/windows/app-setup.nsi "$sdk/example/"
sed 's/$/\r/' LICENSE >"$sdk/LICENSE.txt"
sed "s/@VERSION@/$version/" packaging/windows/sdk-README.txt | sed 's/$/\r/' >"$sdk/README.txt"
(cd "$out" && zip -qr "zelvo-$version-sdk.zip" "zelvo-$version-sdk")
rm -rf "$sdk"
echo "$out/zelvo-$version-setup.exe"
echo "$out/zelvo-$version-sdk.zip"
