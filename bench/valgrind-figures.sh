#!/usr/bin/env bash
# Instruction and allocation counts of the reference host under valgrind,
# which do not depend on the machine's load:
#   upload   one upload of the simulated transmitter's whole data set
#            (dd_cost_probe upload, only the upload collected)
#   compute  one pass computing every registered item (dd_cost_probe compute)
#   ddhost   the whole `ddhost upload --device sim` process (the least
#            cost left out, as without --minimum), and its peak heap (massif)
# For each: instructions (less the simulated device's for the upload and
# the process), heap allocations and calls from the component into the
# host's objects; per transaction for the upload and the process. The
# allocations are named by what they count:
#   upload.hostAllocationsPerTransaction        operator new calls of the host
#       within the upload, the simulated device's answers taken out (the
#       probe counts them itself)
#   upload.allocationsWithDevicePerTransaction  malloc, calloc and realloc
#       calls within the upload, the simulated device's included
#   ddhost.processAllocationsPerTransaction     every such call of the whole
#       process (start, catalogue registration, the simulated device made
#       and answering, the data set written) over the upload's transactions
#
# usage: bench/valgrind-figures.sh [BUILD_DIR [BASELINE_BUILD_DIR]]
# BUILD_DIR defaults to build/default; with a baseline build (the same
# targets built from an older commit) the ratios new/old are printed too.
# Needs valgrind and python3; builds nothing (build ddhost and dd_cost_probe
# first).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(realpath "${1:-$here/../build/default}")"
baseline="${2:+$(realpath "$2")}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
component="ZEBQMK_He35d0201.so"

# figures NAME BUILD: one line of JSON per workload.
figures() {
    local name="$1" dir="$2" out
    for tool in dd_cost_probe ddhost; do
        [[ -x "$dir/bin/$tool" ]] || { echo "no $dir/bin/$tool: build it first" >&2; exit 1; }
    done
    out="$work/$name"
    local probe transactions host_new
    probe=$(valgrind --tool=callgrind --callgrind-out-file="$out.upload" --toggle-collect=dd_probe_upload \
        "$dir/bin/dd_cost_probe" upload 2>/dev/null)
    transactions=$(awk '/^transactions/ {print $2}' <<<"$probe")
    # An older probe does not count its own allocations: 0, left out of ratios.
    host_new=$(awk '/^host_operator_new/ {print $2}' <<<"$probe")
    valgrind --tool=callgrind --callgrind-out-file="$out.compute" --toggle-collect=dd_probe_compute \
        "$dir/bin/dd_cost_probe" compute >/dev/null 2>&1
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$out.ddhost" \
        "$dir/bin/ddhost" upload --device sim --out "$work/$name-dataset.json" >/dev/null 2>&1)
    # ddhost may run on mimalloc: massif is told to take its malloc and new
    # for the C library's, or it sees no heap at all.
    (cd "$work" && valgrind --tool=massif --soname-synonyms='somalloc=*mimalloc*' --massif-out-file="$out.massif" \
        "$dir/bin/ddhost" upload --device sim --out "$work/$name-dataset.json" >/dev/null 2>&1)
    local peak
    peak=$(grep -E '^mem_heap_B=' "$out.massif" | cut -d= -f2 | sort -n | tail -1)
    python3 - "$name" "$transactions" "$peak" "${host_new:-0}" \
        "$(python3 "$here/callgrind_figures.py" "$out.upload" "$component" dd_cost_probe)" \
        "$(python3 "$here/callgrind_figures.py" "$out.compute" "$component" dd_cost_probe)" \
        "$(python3 "$here/callgrind_figures.py" "$out.ddhost" "$component" ddhost)" <<'PY'
import json, sys
name, transactions, peak, host_new = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
upload, compute, ddhost = (json.loads(text) for text in sys.argv[5:8])
print(json.dumps({
    "build": name,
    "transactions": transactions,
    "upload": {
        "hostInstructionsPerTransaction": round(upload["hostInstructions"] / transactions),
        "hostAllocationsPerTransaction": round(host_new / transactions, 1),
        "allocationsWithDevicePerTransaction": round(upload["allocations"] / transactions, 1),
        "componentToHostCalls": upload["componentToHostCalls"],
    },
    "computeEveryItem": {
        "instructions": compute["instructions"],
        "allocations": compute["allocations"],
        "componentToHostCalls": compute["componentToHostCalls"],
    },
    "ddhostUpload": {
        "processInstructionsPerTransaction": round(ddhost["hostInstructions"] / transactions),
        "processAllocationsPerTransaction": round(ddhost["allocations"] / transactions, 1),
        "componentToHostCalls": ddhost["componentToHostCalls"],
        "peakHeapBytes": peak,
    },
}))
PY
}

new=$(figures new "$build")
echo "$new"
if [[ -n "$baseline" ]]; then
    old=$(figures baseline "$baseline")
    echo "$old"
    python3 - "$new" "$old" <<'PY'
import json, sys
new, old = (json.loads(text) for text in sys.argv[1:3])
print(json.dumps({"ratios new/baseline": {
    part: {key: round(new[part][key] / old[part][key], 3) for key in new[part] if old[part].get(key)}
    for part in ("upload", "computeEveryItem", "ddhostUpload")}}, indent=1))
PY
fi
