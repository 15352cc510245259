#!/usr/bin/env bash
# Builds the Debian packages the Debian way (debian/, debhelper) from a copy
# of the source tree, or of an earlier commit's, and leaves them in FOLDER:
# zelvo-common, libzelvo5, libzelvo-dev, zelvo, zelvo-tool and
# python3-zelvo, the -dbgsym packages, the .changes file and the build's
# log (build.log):
#   debian-packages.sh [FOLDER [COMMIT]]     FOLDER: build-debian by default
# DEB_BUILD_OPTIONS and DEB_BUILD_PROFILES are dpkg-buildpackage's
# (nocheck: no tests at build time).
set -euo pipefail
cd "$(dirname "$0")/.."

out=$PWD/${1:-build-debian}
commit=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# dpkg-buildpackage writes beside the source tree: build in a copy of it,
# without build trees or version control.
mkdir "$work/source"
if [ -n "$commit" ]; then
  git archive "$commit" | tar -xf - -C "$work/source"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$work/source"
fi
version=$(cd "$work/source" && dpkg-parsechangelog -S Version)
mv "$work/source" "$work/zelvo-$version"
(cd "$work/zelvo-$version" && dpkg-buildpackage -us -uc -b --jobs=auto) >"$work/build.log" 2>&1 || {
  tail -60 "$work/build.log" >&2
  exit 1
}
rm -rf "$out"
mkdir -p "$out"
mv "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$work/build.log" "$out/"
ls "$out"
