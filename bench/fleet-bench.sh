#!/usr/bin/env bash
# The fleet's wall time against the wire-bound ideal: G simulated gateways
# (simulate --gateway --fsk-timing), N transmitters behind them in all, each
# on a loop of its own (a gateway channel) answering at the pace of a
# 1200 bit/s FSK loop; one `ddhost fleet upload` of all of them, then one
# with --changed-only with nothing changed. First one device is uploaded
# alone, through a gateway of its own, for the ideal. For each fleet run it
# prints one line of JSON:
#   wallSeconds        the fleet run, from start to summary
#   idealSeconds       the wire-bound ideal: every loop runs in parallel, so
#                      the run takes the longest single loop's work, here one
#                      device's upload on its own loop (measured alone,
#                      before the fleet runs)
#   ratio              wallSeconds / idealSeconds
#   longestDevice      the longest device's upload time within the run
#   hostCpuPerDevice   user + system seconds of the ddhost process / N
#   hostSystemPerDevice  the system part of it / N: the kernel's work for the
#                      process, most of it sending each datagram (on one
#                      machine the sender's system time includes delivering
#                      it to the simulated gateway and waking that)
#   cpuShareOfOneCore  (user + system) / wallSeconds
#   peakMegabytes      the ddhost process's peak resident set
#   simulatorCpuShare  processor time the simulated gateways used during the
#                      run over its wall time: above 1 they compete with the
#                      host for this machine's cores and slow every loop
#
# Every process of the bench (the gateways, the host) runs on the processors
# CPUS names, 0 and 1 by default: the figures are for a machine of two
# cores, and this one shows its kernel more processors (fifteen) though it has the
# work of two; a gateway woken on an idle one of the others costs the host
# that sends to it more than on a machine of two. CPUS= (empty) lets them
# run on any.
#
# usage: bench/fleet-bench.sh N G [BUILD_DIR]   (N divisible by G)
#        IDEAL_SECONDS=58.1 bench/fleet-bench.sh N G   (the ideal already measured)
# The run uploads JOBS devices at once (default N, at most 1000), at most
# N/G through one gateway, all of them over that gateway's one HART-IP
# session.
set -euo pipefail
devices="${1:?N devices}"
gateways="${2:?G gateways}"
build="$(realpath "${3:-$(dirname "$0")/../build/default}")"
ddhost="$build/bin/ddhost"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
per=$((devices / gateways))
cpus="${CPUS-0,1}"
on_cpus=()
[[ -n $cpus ]] && on_cpus=(taskset -c "$cpus")
links=()
for ((g = 0; g < gateways; g++)); do
    "${on_cpus[@]}" "$ddhost" simulate --gateway --fsk-timing --devices "$per" --device-id $((4096 * (g + 1))) \
        --listen 127.0.0.1:0 >"$work/gateway-$g.json" 2>/dev/null &
    pids+=($!)
done
for ((g = 0; g < gateways; g++)); do
    # A gateway of a thousand transmitters takes a few seconds to make them.
    for _ in $(seq 600); do [[ -s "$work/gateway-$g.json" ]] && break; sleep 0.1; done
    port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["port"])' "$work/gateway-$g.json")
    links+=(--device "hart-ip://127.0.0.1:$port")
done
jobs=${JOBS:-$((devices < 1000 ? devices : 1000))}

# The ideal: one device alone on its loop (IDEAL_SECONDS gives it instead,
# from an earlier run on the same machine).
if [[ -n ${IDEAL_SECONDS:-} ]]; then
    ideal=$IDEAL_SECONDS
else
"${on_cpus[@]}" "$ddhost" simulate --gateway --fsk-timing --devices 1 --device-id 1 --listen 127.0.0.1:0 >"$work/alone.json" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/alone.json" ]] && break; sleep 0.1; done
alone_port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["port"])' "$work/alone.json")
"${on_cpus[@]}" "$ddhost" fleet upload --device "hart-ip://127.0.0.1:$alone_port" --db "$work/alone.db" >"$work/alone-summary.json" \
    2>/dev/null || true
ideal=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["devices"][0]["seconds"])' "$work/alone-summary.json")
fi

# User + system seconds of every simulated gateway so far.
simulator_cpu() {
    local total=0 pid
    for pid in "${pids[@]}"; do
        total=$(awk -v t="$total" -v hz="$(getconf CLK_TCK)" '{print t + ($14 + $15) / hz}' "/proc/$pid/stat")
    done
    echo "$total"
}

run() {
    local label="$1"
    shift
    local simulators_before
    simulators_before=$(simulator_cpu)
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "${on_cpus[@]}" "$ddhost" fleet upload "${links[@]}" --db "$work/plant.db" \
        --jobs "$jobs" --per-gateway "$per" "$@" >"$work/summary.json" 2>"$work/progress.txt" || true
    python3 - "$label" "$devices" "$gateways" "$work/time" "$work/summary.json" "$ideal" \
        "$(awk -v a="$(simulator_cpu)" -v b="$simulators_before" 'BEGIN {print a - b}')" <<'PY'
import json, sys
label, devices, gateways, timing, summary = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
ideal, simulators = float(sys.argv[6]), float(sys.argv[7])
wall, user, system, peak = open(timing).read().split()[-4:]
wall, cpu = float(wall), float(user) + float(system)
result = json.load(open(summary))
longest = max((d.get("seconds", 0) for d in result["devices"]), default=0)
print(json.dumps({"run": label, "devices": devices, "gateways": gateways,
                  "uploaded": result["uploaded"], "unchanged": result["unchanged"],
                  "unreachable": result["unreachable"], "wallSeconds": wall,
                  "idealSeconds": ideal, "ratio": round(wall / ideal, 2), "longestDevice": longest,
                  "hostCpuPerDevice": round(cpu / devices, 4),
                  "hostSystemPerDevice": round(float(system) / devices, 4), "cpuShareOfOneCore": round(cpu / wall, 4),
                  "peakMegabytes": round(int(peak) / 1024, 1),
                  "simulatorCpuShare": round(simulators / wall, 3)}))
PY
}
run full --changed-only
run nothing-changed --changed-only
