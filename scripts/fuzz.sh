#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with ASan and UBSan)
# and runs each on its seed corpus for a bounded time; fails on the first
# crash, sanitizer report, time-out or leak. The inputs found on the way go
# into a scratch folder, the seeds in fuzz/corpus stay as they are.
#   scripts/fuzz.sh                 every target, DD_FUZZ_SECONDS (30) each
#   scripts/fuzz.sh data_set_file   one target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${DD_FUZZ_SECONDS:-30}
targets=("$@")
((${#targets[@]})) || targets=(frame_decoder device_request master_reply data_set_file value_text hart_ip_message io_system
  serial_frame_scan)

scripts/install-dependencies.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
for target in "${targets[@]}"; do
  echo "== fuzz $target (${seconds}s)"
  scratch=$(mktemp -d)
  log="$artifacts/$target.log"
  status=0
  # -timeout: one input taking longer counts as a fault; -rss_limit_mb as well.
  build/fuzz/fuzz/"${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$scratch" "fuzz/corpus/$target" >"$log" 2>&1 ||
    status=$?
  rm -rf "$scratch"
  grep -E '^(stat::number_of_executed_units|stat::new_units_added|#[0-9]+ +DONE)' "$log" || true
  if ((status != 0)); then
    tail -n 60 "$log" >&2
    echo "fuzz $target failed (exit $status); the input is in $artifacts/, the whole log in $log" >&2
    exit 1
  fi
done
