#!/usr/bin/env bash
# Links that another user plants in the shared folders, met by zelvo.exe
# under Wine: none is followed, and what they name stays as it was.
#   planted_links_test.sh WINDOWS_BUILD...
# Wine cannot make junctions; a symbolic link to a folder, which it shows as
# a reparse point, stands in for one. It shows a symbolic link to a file as
# the file itself, so links to files are proven by the Linux suites.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=${WINEPREFIX:-$work/wine} WINEDEBUG=-all
wine=$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-run.sh
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The victim: a folder with a file that only its owner may use.
victim=$work/victim
victim_state() { stat -c '%a %s %h' "$victim" "$victim/secret"; ls -A "$victim"; }

for windows in "$@"; do
  name=$(basename "$windows")
  base=$work/$name
  data="$base/Orvane Systems/Zelvo"
  host() { ZELVO_COMMON_APPDATA="Z:${base//\//\\}" "$wine" "$windows/bin/zelvo.exe" "$@" 2>/dev/null | tr -d '\r'; }
  status_of() {
    local status=0
    host "$@" >/dev/null || status=$?
    echo "$status"
  }
  # Every command that uses a store is refused; REBUILD keeps memory.
  expect_unusable() {
    for command in 'ADDDATA datakey=k,datastring=v' 'GETDATA datakey=k' 'UPDATEUSER firstname=Eve' \
      'GETVALUE valname=UFNM' 'DELUSER'; do
      # shellcheck disable=SC2086
      [ "$(status_of $command)" = 20 ] || fail "$name $1: $command did not answer 20"
    done
    [ "$(status_of REBUILD)" = 0 ] || fail "$name $1: REBUILD did not answer 0"
  }

  rm -rf "$victim" "$base"
  mkdir -m 0700 "$victim"
  printf secret >"$victim/secret"
  chmod 0600 "$victim/secret"
  before=$(victim_state)

  # The data folder, then the company folder, as a link.
  mkdir -p "$base/Orvane Systems"
  ln -s "$victim" "$data"
  expect_unusable "data folder link"
  [ "$(victim_state)" = "$before" ] || fail "$name: a data folder link was followed"
  rm -rf "$base"
  mkdir -p "$base"
  ln -s "$victim" "$base/Orvane Systems"
  expect_unusable "company folder link"
  [ "$(victim_state)" = "$before" ] || fail "$name: a company folder link was followed"
  rm -rf "$base"

  # A second name of the victim's file and a folder link in the data
  # folder, before the access pass runs again: neither is opened to others.
  [ "$(status_of REBUILD)" = 0 ] || fail "$name: the data folder was not made"
  rm "$data/fixed.zfix"
  ln "$victim/secret" "$data/second-name"
  ln -s "$victim" "$data/linked-folder"
  before=$(victim_state)
  [ "$(status_of REBUILD)" = 0 ] || fail "$name: REBUILD failed"
  [ -f "$data/fixed.zfix" ] || fail "$name: the access pass did not run"
  [ "$(status_of ADDDATA datakey=k,datastring=v)" = 0 ] || fail "$name: ADDDATA failed"
  [ "$(host GETDATA datakey=k)" = v ] || fail "$name: GETDATA did not answer v"
  [ "$(victim_state)" = "$before" ] || fail "$name: the access pass changed a planted file"

  # The lock file as a link: changes are refused, nothing is locked or
  # created through it.
  rm "$data/zelvo.lock"
  ln -s "$victim" "$data/zelvo.lock"
  [ "$(status_of ADDDATA datakey=k,datastring=w)" = 20 ] || fail "$name: a linked lock file was used"
  [ "$(victim_state)" = "$before" ] || fail "$name: the lock file link was followed"
done

if ((failures)); then
  echo "planted_links_test: $failures failures" >&2
  exit 1
fi
echo "planted_links_test: no planted link was followed"
