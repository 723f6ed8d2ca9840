#!/usr/bin/env bash
# Builds the Debian package of the default build and checks it without
# root: unpacked into a scratch folder, its ddhost prints its version and
# uploads from the simulated transmitter, finding the component relative to
# itself. Also a copy of ddhost beside a component in the installed layout,
# a moved build tree, and that no build folder is written into the program.
# Needs the default preset configured; builds what the package holds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/default
cmake --build --preset default --target ddhost dd_component ddhost_man >/dev/null
unset DDHOST_COMPONENT
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# expect_version LABEL COMPONENT PROGRAM: PROGRAM --version ends with 0 and
# says it loaded COMPONENT.
expect_version() {
  local label="$1" component="$2" program="$3" out
  if ! out=$("$program" --version 2>&1); then
    fail "$label: $program --version: $out"
    return
  fi
  grep -qxF "component: $component" <<<"$out" || fail "$label: expected component $component, got: $out"
}

if ! (cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1); then
  cat "$scratch/cpack.log" >&2
  exit 1
fi
package=$(find "$scratch/package" -maxdepth 1 -name '*.deb')
[[ -f $package ]] || { echo "cpack made no .deb" >&2; exit 1; }
echo "package: $(basename "$package")"
dpkg-deb -f "$package" Package Version Depends | sed 's/^/  /'
root="$scratch/root"
dpkg-deb -x "$package" "$root"
ddhost="$root/usr/bin/ddhost"
component=$(cd "$root/usr/lib" && find . -name 'ZEBQMK_He35d0201.so' -printf '%P\n')
for file in usr/bin/ddhost "usr/lib/$component" usr/share/man/man1/ddhost.1; do
  [[ -f $root/$file ]] || fail "the package holds no $file"
done
[[ $component == */* ]] || fail "the component lies directly in usr/lib, not in a folder of its own"

echo "== installed: ddhost --version"
"$ddhost" --version || fail "ddhost --version ended with $?"
expect_version installed "$root/usr/lib/$component" "$ddhost"
echo "== installed: ddhost upload --device sim"
if "$ddhost" upload --device sim --out "$scratch/x.json" >/dev/null; then
  [[ -s $scratch/x.json ]] || fail "upload wrote no $scratch/x.json"
else
  fail "ddhost upload --device sim ended with $?"
fi

echo "== a copy of ddhost beside an installed-layout component"
copy="$scratch/elsewhere"
mkdir -p "$copy/bin" "$copy/lib/$(dirname "$component")"
cp "$ddhost" "$copy/bin/"
cp "$root/usr/lib/$component" "$copy/lib/$component"
expect_version copy "$copy/lib/$component" "$copy/bin/ddhost"
echo "== a copy of ddhost without a component: one line naming where it looked"
lone="$scratch/lone"
mkdir -p "$lone/bin"
cp "$ddhost" "$lone/bin/"
if out=$("$lone/bin/ddhost" --version 2>&1); then
  fail "ddhost without a component succeeded: $out"
else
  grep -qF "$scratch/lone/lib/$component" <<<"$out" || fail "the error does not name the expected place: $out"
fi
echo "== DDHOST_COMPONENT still names the component"
DDHOST_COMPONENT="$copy/lib/$component" "$lone/bin/ddhost" --version >/dev/null ||
  fail "DDHOST_COMPONENT not followed"

echo "== a moved build tree"
moved="$scratch/moved-build"
mkdir -p "$moved/bin" "$moved/lib"
cp "$build/bin/ddhost" "$moved/bin/"
cp "$build/lib/ZEBQMK_He35d0201.so" "$moved/lib/"
expect_version "moved build tree" "$moved/lib/ZEBQMK_He35d0201.so" "$moved/bin/ddhost"

echo "== no build folder in the programs"
# The build's ddhost without its debug information, which names the folder
# it was compiled in as debug information does; the package's is stripped.
objcopy --strip-debug "$build/bin/ddhost" "$scratch/ddhost-without-debug"
for program in "$ddhost" "$scratch/ddhost-without-debug"; do
  if strings -a "$program" | grep -F "$PWD"; then
    fail "$program holds the folder $PWD"
  fi
done

if ((failures)); then
  echo "check-package: $failures failed" >&2
  exit 1
fi
echo "check-package: ok"
