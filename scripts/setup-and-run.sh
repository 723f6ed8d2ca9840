#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh
cmake --preset default >/dev/null
cmake --build --preset default
ddhost=build/default/bin/ddhost
echo "== identity"; "$ddhost" identity
echo "== items"; "$ddhost" items
