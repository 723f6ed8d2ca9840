#!/usr/bin/env bash
# Checks that every #include of the project points down the layers, from
# the host object model at the bottom to the front ends at the top:
#
#   frame/host                    the host object model (the contract)
#   component                     frame, commands, menus, methods, relations,
#                                 variables: the description, on the contract
#   hart                          HART frames and commands
#   links                         HART-IP and serial links
#   host                          the reference host
#   device                        the simulated transmitter
#   tools/ddhost/app              what the command line and browser share
#   tools/ddhost                  the command line and the browser
#
# A file may include its own layer and those listed for it below. Tests,
# benchmarks, fuzz targets and the Windows platform may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

# layer folder (as a path prefix) | what it may include (path prefixes)
rules=(
  "frame/host/|frame/host/"
  "frame/|frame/ commands/ menus/ methods/ relations/ variables/"
  "commands/|frame/ commands/"
  "menus/|frame/ menus/"
  "methods/|frame/ methods/"
  "relations/|frame/ relations/"
  "variables/|frame/ variables/"
  "hart/|frame/host/ hart/"
  "links/|frame/host/ hart/ links/"
  "host/|frame/host/ hart/ host/"
  "device/|frame/host/ hart/ host/ device/"
  "tools/ddhost/app/|frame/host/ hart/ host/ device/ links/ tools/ddhost/app/"
  "tools/ddhost/|frame/host/ hart/ host/ device/ links/ tools/ddhost/"
)

checked=0
failures=0
while IFS= read -r file; do
  # The most specific rule whose folder holds the file.
  allowed=""
  layer=""
  for rule in "${rules[@]}"; do
    folder="${rule%%|*}"
    if [[ "$file" == "$folder"* && ${#folder} -gt ${#layer} ]]; then
      layer="$folder"
      allowed="${rule#*|}"
    fi
  done
  [[ -z "$layer" ]] && continue
  checked=$((checked + 1))
  while IFS= read -r line; do
    target="${line#*\"}"
    target="${target%%\"*}"
    [[ "$target" == */* ]] || continue  # a system or sibling header
    ok=false
    for prefix in $allowed; do
      [[ "$target" == "$prefix"* ]] && ok=true
    done
    if [[ "$ok" == false ]]; then
      echo "$file includes $target: $layer may include only $allowed"
      failures=$((failures + 1))
    fi
  done < <(grep -E '^#include "' "$file" || true)
done < <(git ls-files -- '*.h' '*.cpp' '*.def' | grep -vE '^(tests|bench|fuzz|platform)/')

if [[ $failures -gt 0 ]]; then
  echo "layers: $failures includes point up or sideways ($checked files checked)"
  exit 1
fi
echo "layers: every include points down ($checked files checked)"
