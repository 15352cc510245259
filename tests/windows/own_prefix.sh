# Sourced by the tests that install into a Wine prefix of their own: sets
# `top` (the source tree) and `run` (scripts/wine-run.sh), makes a work
# folder holding the prefix, removed at exit with whatever still runs in it,
# names Zelvo's places in the prefix, and gives `fail`, which counts, and
# `end_of_test`.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
run=$top/scripts/wine-run.sh
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap 'WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

# Where Zelvo goes in the prefix: the folders of each architecture's files,
# as paths here and as Windows names them, and the data folder.
drive=$WINEPREFIX/drive_c
programs32="$drive/Program Files (x86)/Common Files/Orvane Systems/Zelvo"
programs64="$drive/Program Files/Common Files/Orvane Systems/Zelvo"
windows32='C:\Program Files (x86)\Common Files\Orvane Systems\Zelvo'
windows64='C:\Program Files\Common Files\Orvane Systems\Zelvo'
data="$drive/ProgramData/Orvane Systems/Zelvo"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Ends the test: status 1 and the number of failures, or 0 and SUMMARY.
end_of_test() {
  if ((failures)); then
    echo "$(basename "$0"): $failures failures" >&2
    exit 1
  fi
  echo "$(basename "$0"): $1"
}
