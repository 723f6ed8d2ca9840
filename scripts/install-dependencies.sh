#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# With "windows", also what the Windows cross build and its Wine tests need.
set -euo pipefail
packages=(g++ cmake make ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
          libasio-dev tshark clang-16 libclang-rt-16-dev libboost-dev libcpp-httplib-dev chromium chromium-driver)
windows_packages=(g++-mingw-w64-x86-64 mingw-w64-tools wine wine64 libwine-dev)
if [[ ${1:-} == windows ]]; then
  packages+=("${windows_packages[@]}")
fi
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
