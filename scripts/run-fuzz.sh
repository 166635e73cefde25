#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a copy of its seed corpus and
# fails on a crash, a leak or a time-out.   scripts/run-fuzz.sh BIN_DIR SECONDS
set -euo pipefail
bin=$1
seconds=${2:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The system libraries' caches that live as long as the process (fontconfig's,
# under the sheet's target) are no leak of ours.
export LSAN_OPTIONS="suppressions=$top/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for target in val reader csv analysis batch store hinge project options sheet; do
  mkdir -p "$work/$target"
  cp -r "$top/fuzz/corpus/$target/." "$work/$target/"
  echo "fuzz: $target for ${seconds}s"
  if ! "$bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=64 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/$target-" \
       "$work/$target" > "$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    for crash in "$work/$target"-*; do
      [ -e "$crash" ] && { echo "input that failed ($crash):"; od -A d -c "$crash" | head -n 20; }
    done
    echo "fuzz: $target FAILED"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || echo '?')
  echo "fuzz: $target passed, $runs inputs"
done
