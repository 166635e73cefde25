#!/usr/bin/env bash
# Rows per second and peak memory of `silinder-cli --csv` on varied realistic
# sections (ring diameters 300–1550 mm, 6–20 bars, common steel and concrete):
# one core pinned, then 2, 4, 8 workers and every core; memory at 100 000 and
# 5 000 000 rows; 10 000 sections with 20 load cases each.   bench/cli_throughput.sh [SILINDER_CLI] [ROWS]
set -euo pipefail
cli=${1:-build/bin/silinder-cli}
rows=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() {
  python3 - "$1" <<'PY'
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
}

# One run: seconds and peak memory, from GNU time when it is there.
measure() {
  local label=$1; shift
  local start end
  start=$(date +%s.%N)
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%M" -o "$work/mem" "$@" > /dev/null
  else
    "$@" > /dev/null
    echo "?" > "$work/mem"
  fi
  end=$(date +%s.%N)
  python3 -c "import sys; s = float(sys.argv[2]) - float(sys.argv[1]); n = int(sys.argv[3]); \
print(f'{sys.argv[4]:>22}: {n} rows in {s:.2f} s, {n / s:,.0f} rows/s, peak {sys.argv[5]} KB')" \
    "$start" "$end" "$rows" "$label" "$(cat "$work/mem")"
}

generate "$rows" > "$work/rows.csv"
cores=$(nproc)
measure "--jobs 1, one core" taskset -c 0 "$cli" --csv --jobs 1 "$work/rows.csv"
for jobs in 2 4 8; do
  [ "$jobs" -le "$cores" ] && measure "--jobs $jobs" "$cli" --csv --jobs "$jobs" "$work/rows.csv"
done
measure "default ($cores cores)" "$cli" --csv "$work/rows.csv"

for n in 100000 5000000; do
  generate "$n" > "$work/mem.csv"
  rows=$n measure "memory, $n rows" "$cli" --csv "$work/mem.csv"
done

# Interaction diagrams write some 9 KB a section.
generate 20000 > "$work/pm.csv"
rows=20000 measure "--pm, 20000 sections" "$cli" --csv --pm "$work/pm.csv"

# Load cases: 10 000 piers under ACI 318-19, some slender, each with 20
# combinations of Pu, Mux, Muy (and M1), checked on every core with the
# table of cases written.
python3 - "$work" <<'PY'
import random, sys
rng = random.Random(2)
work = sys.argv[1]
sections = ["name,h,d1,t,nbar,dbar,fy,fc,convention,lu"]
loads = ["section,case,Pu,Mux,Muy,M1"]
for i in range(10000):
    h = rng.randrange(500, 2000, 50)
    sections.append(f"S{i},{h},{rng.choice([60, 75])},{h * rng.choice([0.15, 0.2, 0.5]):g},{rng.randint(8, 40)},"
                    f"{rng.choice([22, 25, 29, 32])},420,{rng.choice([30, 35, 40])},aci318-19,"
                    f"{rng.choice(['', '', 4000, 8000])}")
    for k in range(20):
        Pu = rng.uniform(-0.05, 0.4) * h * h * 0.02
        Mux, Muy = rng.uniform(-1, 1) * h * h * 3e-4, rng.uniform(-1, 1) * h * h * 3e-4
        loads.append(f"S{i},C{k},{Pu:.1f},{Mux:.1f},{Muy:.1f},{rng.choice(['', -0.5 * abs(Mux)])}")
open(f"{work}/piers.csv", "w").write("\n".join(sections) + "\n")
open(f"{work}/loads.csv", "w").write("\n".join(loads) + "\n")
PY
# Exit status 3 says some case fails, as some of these do.
rows=200000 measure "load cases, every core" bash -c '"$0" "$@" 2>/dev/null || [ $? -eq 3 ]' "$cli" --csv "$work/piers.csv" \
  --loads "$work/loads.csv" --cases "$work/cases.csv"

# Design mode: 200 piers of 1.2 to 2.4 m, 20 load cases each, ten bar sizes,
# one ring or two, on every core.
python3 - "$work" <<'PY'
import random, sys
rng = random.Random(3)
work = sys.argv[1]
sections = ["name,h,t,fy,fc,convention"]
loads = ["section,case,Pu,Mux,Muy"]
for i in range(200):
    h = rng.randrange(1200, 2450, 100)
    sections.append(f"D{i},{h},{h * rng.choice([0.15, 0.2]):g},420,{rng.choice([30, 35, 40])},aci318-19")
    for k in range(20):
        loads.append(f"D{i},C{k},{rng.uniform(-0.02, 0.25) * h * h * 0.02:.1f},"
                     f"{rng.uniform(0.5, 1) * h ** 3 * 1.6e-6:.1f},{rng.uniform(-1, 1) * h ** 3 * 5e-7:.1f}")
open(f"{work}/design.csv", "w").write("\n".join(sections) + "\n")
open(f"{work}/design-loads.csv", "w").write("\n".join(loads) + "\n")
PY
rows=200 measure "design, 200 piers, 2 rings" bash -c '"$0" "$@" 2>/dev/null || [ $? -eq 3 ]' "$cli" --csv \
  "$work/design.csv" --design --cover 50 --rings 2 --bars 16,19,22,25,29,32,36,40,43,50 \
  --loads "$work/design-loads.csv"
