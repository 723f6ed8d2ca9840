#!/bin/sh
# Compares the Windows ddhost (the component reached over COM, under Wine)
# with the Linux ddhost on the whole catalogue: identity, items, dump of
# every item under a few sets of values, the menu tree of every menu, a
# run of every method and an upload from the simulated transmitter. Output
# and exit code must be the same bytes; the only fields allowed to differ
# are the server's folder, the colour depth of the icon pictures (the
# platform's picture objects hold the icons at the display's depth) and an
# upload's time, file name and processor times.
#   parity.sh LINUX_DDHOST WINDOWS_DDHOST
set -u
linux="$1"
windows="$2"
if [ ! -x "$linux" ]; then
  echo "no Linux ddhost at $linux: build the default preset first"
  exit 77
fi
out=$(mktemp -d)
failures=0
checks=0
# One Wine server for the whole run, not one per process. A server an
# earlier check left running would make this one refuse to start, and that
# one ends as soon as its last process does: then every process here starts
# a server of its own, and one that starts while the last is going away can
# fail without a word (exit 1, nothing written). So whatever server is
# running is ended first. It must not hold this script's output open, or
# the test would not end before the server does; it is stopped at the end.
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
if ! wineserver -p 20 </dev/null >/dev/null 2>&1; then
  echo "cannot start a Wine server for the run"
  exit 1
fi
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$out"' EXIT

normalize() {
  sed -e 's/"serverPath":"[^"]*"/"serverPath":""/' -e 's/"bitsPerPixel":[0-9]*/"bitsPerPixel":0/g' "$1"
}

# compare LABEL WORDS...
compare() {
  label="$1"
  shift
  "$linux" "$@" </dev/null >"$out/linux" 2>"$out/linux.err"
  linuxCode=$?
  wine "$windows" "$@" </dev/null >"$out/windows" 2>"$out/windows.err"
  windowsCode=$?
  checks=$((checks + 1))
  normalize "$out/linux" >"$out/linux.n"
  normalize "$out/windows" >"$out/windows.n"
  if [ "$linuxCode" != "$windowsCode" ] || ! cmp -s "$out/linux.n" "$out/windows.n" ||
     ! cmp -s "$out/linux.err" "$out/windows.err"; then
    failures=$((failures + 1))
    echo "DIFFERENT: $label (exit $linuxCode on Linux, $windowsCode on Windows)"
    diff "$out/linux.n" "$out/windows.n" | head -n 6
    diff "$out/linux.err" "$out/windows.err" | head -n 4
  fi
}

# The names of one kind from `items`.
names() {
  "$linux" items | sed -n "s/.*\"$1\":\[\([^]]*\)\].*/\1/p" | tr ',' '\n' | tr -d '"'
}

compare identity identity
compare items items
compare "dump --all" dump --all
compare "dump --all (linearisation, index 39)" dump --all --set parLinearisation=1 --set variable_array_index=39
compare "dump --all (unlocked, tank shape 3)" dump --all --set parOperationCode=412 --set parTankShape=3
compare "dump --all (text values)" dump --all --set tag=ABC --set parDistanceUnit=45 --set parCustomerUnit=1.5
compare "dump (unknown kind)" dump bogus tag
# Every menu tree in one process each side; a fresh host per tree.
# shellcheck disable=SC2046
compare "menu (every menu)" menu $(names menu) --all
for method in $(names method); do compare "run $method" run "$method"; done

# An upload from the simulated transmitter: the same summary and the same
# data set file, but for the time taken, the file's name and the processor
# times.
"$linux" upload --device sim --out "$out/linux.json" </dev/null >"$out/linux" 2>&1
linuxCode=$?
wine "$windows" upload --device sim --out "Z:$out/windows.json" </dev/null >"$out/windows" 2>&1
windowsCode=$?
checks=$((checks + 1))
uploaded() {
  sed -e 's/"time": *"[^"]*"/"time":""/' -e 's/"file": *"[^"]*"/"file":""/' \
      -e 's/"\([A-Za-z]*Cpu[A-Za-z]*\)": *[0-9.]*/"\1":0/' "$1"
}
if [ "$linuxCode" != 0 ] || [ "$windowsCode" != 0 ] ||
   [ "$(uploaded "$out/linux")" != "$(uploaded "$out/windows")" ] ||
   [ "$(uploaded "$out/linux.json")" != "$(uploaded "$out/windows.json")" ]; then
  failures=$((failures + 1))
  echo "DIFFERENT: upload --device sim (exit $linuxCode on Linux, $windowsCode on Windows)"
  diff "$out/linux.json" "$out/windows.json" | head -n 6
fi

echo "$checks comparisons, $failures different"
[ "$failures" -eq 0 ]
