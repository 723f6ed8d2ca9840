#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# With "windows", also what the Windows cross build and its Wine tests need.
# Then the linter of the page's script from npm, as package-lock.json pins
# it, unless that very set is installed already.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(g++ cmake make ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
          libasio-dev tshark clang-16 libclang-rt-16-dev libboost-dev libboost-context-dev libcpp-httplib-dev chromium chromium-driver
          dpkg-dev binutils file libsqlite3-dev libpq-dev postgresql python3 libmimalloc-dev)
windows_packages=(g++-mingw-w64-x86-64 mingw-w64-tools wine wine64 libwine-dev)
if [[ ${1:-} == windows ]]; then
  packages+=("${windows_packages[@]}")
fi
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
# Node.js and npm may come from elsewhere than Debian; Debian's are taken
# only where there are none.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The copy of the lock file in node_modules tells which set was installed.
if ! cmp -s package-lock.json node_modules/.installed-package-lock.json; then
  echo "installing the page's linter (npm ci)"
  npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-package-lock.json
fi
