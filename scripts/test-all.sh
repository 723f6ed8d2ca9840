#!/usr/bin/env bash
# Builds and runs every test: the default build, the ASan+UBSan build, then
# the Windows cross build with its checks under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh windows
for preset in default asan windows; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
