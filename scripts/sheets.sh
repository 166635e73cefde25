#!/usr/bin/env bash
# Redraws the example calculation sheets in docs/ as PNG pages.
#   scripts/sheets.sh SILINDER_CLI
set -euo pipefail
cli=$1
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
cd "$top/docs/examples"  # the sheets name their input as given
"$cli" example.txt --pdf "$work/example.pdf" > /dev/null
# The pier checked under five combinations, one of them failing: exit status 3.
status=0
"$cli" pier-60.txt --convention aci318-19 --inner 40,25,70 --N 20000 --lu 12000 --loads pier-60-loads.csv \
  --project "Example viaduct" --element "Pier P12" --engineer "A. Engineer" --checker "B. Checker" --revision A \
  --pdf "$work/pier-60.pdf" > /dev/null 2>&1 || status=$?
[ "$status" -eq 3 ] || { echo "the pier's sheet: exit status $status" >&2; exit 1; }
# A hollow pier's plastic hinge: one layer of hoops, a cantilever of 9 m.
"$cli" hinge-18.txt --mphi --N 5000 --dtie 16 --s-tie 90 --L 9000 --png "$work/hinge.png" --plot mphi > /dev/null
cp "$work/hinge.png" "$top/docs/hinge-18-mphi.png"
for sheet in example pier-60; do
  rm -f "$top/docs/sheet-$sheet"-*.png
  pdftoppm -r 60 -png "$work/$sheet.pdf" "$top/docs/sheet-$sheet"
done
ls "$top"/docs/sheet-*.png "$top"/docs/hinge-*.png
