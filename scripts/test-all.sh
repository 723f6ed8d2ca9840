#!/usr/bin/env bash
# Checks that includes point down the layers and the page's script, then builds and runs every test: the default
# build and its Debian package, the ASan+UBSan build, then the Windows cross
# build with its checks under Wine. The history's tests run against a
# PostgreSQL server started for the run on a loopback port.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh windows
# A PostgreSQL server of the tests' own, gone when this script ends.
source scripts/test-postgresql.sh
scripts/check-layers.sh
scripts/lint-page.sh
for preset in default asan windows; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  if [[ $preset == default ]]; then
    scripts/check-package.sh
  fi
done
