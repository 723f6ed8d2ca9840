#!/usr/bin/env bash
# Checks that every #include of the project points down the layers, from
# the host object model at the bottom to the command line at the top. Each
# folder below is one library of the build, linked to those it may include.
#
#   model                         the host object model (the contract)
#   base                          file writer, UTF-8, HOST:PORT
#   component/builder             what the description is built on
#   component/variables, commands, menus, methods, relations
#                                 the description, each on builder alone
#   component/frame               the server's objects, over all of it
#   component/server              the loaded library's entry points
#   hart                          HART frames and commands
#   host/core                     the reference host's objects and master
#   host/jobs                     the reference host's jobs
#   host/history                  stored uploads (SQLite)
#   links                         HART-IP and serial links
#   device                        the simulated transmitter
#   tools/ddhost/app              what the command line and browser share
#   tools/ddhost/serve/http       HTTP, nothing of devices
#   tools/ddhost/serve/page       the page and its words
#   tools/ddhost/serve/api        the browser's service
#   tools/ddhost/cli              the command line
#
# A file may include its own layer and those listed for it below. Tests,
# benchmarks, fuzz targets and the Windows platform may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

description="component/builder/ component/variables/ component/commands/ component/menus/ component/methods/ component/relations/"
host="model/ base/ hart/ host/core/ host/jobs/"
# layer folder (as a path prefix) | what it may include (path prefixes)
rules=(
  "model/|model/"
  "base/|base/"
  "component/builder/|model/ base/ component/builder/"
  "component/variables/|model/ base/ component/builder/ component/variables/"
  "component/commands/|model/ base/ component/builder/ component/commands/"
  "component/menus/|model/ base/ component/builder/ component/menus/"
  "component/methods/|model/ base/ component/builder/ component/methods/"
  "component/relations/|model/ base/ component/builder/ component/relations/"
  "component/frame/|model/ base/ $description component/frame/"
  "component/server/|model/ base/ component/frame/ component/server/"
  "hart/|model/ base/ hart/"
  "host/core/|model/ base/ hart/ host/core/"
  "host/jobs/|$host"
  "host/history/|$host host/history/"
  "links/|model/ base/ hart/ links/"
  "device/|model/ base/ hart/ host/core/ device/"
  "tools/ddhost/app/|$host links/ device/ tools/ddhost/app/"
  "tools/ddhost/serve/http/|$host links/ tools/ddhost/serve/http/"
  "tools/ddhost/serve/page/|$host links/ tools/ddhost/app/ tools/ddhost/serve/http/ tools/ddhost/serve/page/"
  "tools/ddhost/serve/api/|$host links/ device/ tools/ddhost/app/ tools/ddhost/serve/"
  "tools/ddhost/cli/|$host host/history/ links/ device/ tools/ddhost/"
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
