#!/bin/sh
# The Python binding as a wheel that pip accepts: built from its
# pyproject.toml with Debian's setuptools and no network, installed into a
# folder of its own, and imported from there with the project's version.
#   python_wheel_test.sh SOURCE_FOLDER VERSION
set -eu
source=$1
version=$2
python=/usr/bin/python3
export PIP_ROOT_USER_ACTION=ignore
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Building writes beside the sources: a copy keeps the tree clean.
cp -r "$source/bindings/python" "$work/source"
rm -rf "$work/source/__pycache__"
"$python" -m pip wheel --quiet --no-deps --no-build-isolation --no-index \
  --wheel-dir "$work/wheels" "$work/source"
wheel="$work/wheels/zelvo-$version-py3-none-any.whl"
[ -f "$wheel" ] || { echo "no wheel $wheel: $(ls "$work/wheels")"; exit 1; }
"$python" -m pip install --quiet --no-deps --no-index --target "$work/site" "$wheel"
PYTHONPATH="$work/site" "$python" -c "
import zelvo
assert zelvo.__version__ == '$version', zelvo.__version__
assert zelvo.__file__.startswith('$work/site'), zelvo.__file__
"
echo "wheel zelvo-$version installed and imported"
