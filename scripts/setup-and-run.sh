#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the whole data set
# of the simulated transmitter uploaded into velomir-dataset.json (left in the
# repository's root, git-ignored) and shown in English.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-dependencies.sh
cmake --preset default >/dev/null
cmake --build --preset default
ddhost=build/default/bin/ddhost
dataset=velomir-dataset.json
echo "== identity"; "$ddhost" identity
echo "== upload"; "$ddhost" upload --device sim --out "$dataset"
echo "== $dataset in English"
"$ddhost" show --in "$dataset" --lang en --text
