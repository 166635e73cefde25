#!/usr/bin/env bash
# Rows per second of `silinder-cli --csv` on one core, on a million realistic
# sections (ring diameters 300–1550 mm, 6–20 bars, common steel and concrete).
#   bench/cli_throughput.sh [SILINDER_CLI] [ROWS]
set -euo pipefail
cli=${1:-build/bin/silinder-cli}
rows=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$rows" > "$work/rows.csv" <<'PY'
import random, sys
rng = random.Random(1)
out = ["id,h,d1,t,nbar,dbar,fy,fc"]
for i in range(int(sys.argv[1])):
    h = rng.randrange(300, 1600, 50)
    t = rng.choice([h * 0.15, h * 0.2, h * 0.25, h / 2])
    out.append(f"{i},{h},{rng.choice([40, 50, 60, 75])},{t:g},{rng.randint(6, 20)},"
               f"{rng.choice([13, 16, 19, 22, 25, 29, 32])},{rng.choice([240, 400, 420, 500])},"
               f"{rng.choice([20, 25, 30, 35, 40, 50])}")
sys.stdout.write("\n".join(out) + "\n")
PY

start=$(date +%s.%N)
taskset -c 0 "$cli" --csv "$work/rows.csv" > /dev/null
end=$(date +%s.%N)
python3 -c "import sys; s = float(sys.argv[2]) - float(sys.argv[1]); n = int(sys.argv[3]); \
print(f'silinder-cli --csv: {n} rows in {s:.2f} s, {n / s:,.0f} rows/s')" "$start" "$end" "$rows"
