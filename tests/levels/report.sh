#!/usr/bin/env bash
# Merges the per-level results into docs/levels.md and fails unless every
# level was finished:  report.sh RESULTS_DIR OUTPUT_MD
set -euo pipefail
RESULTS=${1:?usage: $0 RESULTS_DIR OUTPUT_MD}
OUT=${2:?}

missing=0
rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for env in 1 2; do
  count=110
  [ "$env" = 2 ] && count=30
  for ((i = 0; i < count; i++)); do
    f="$RESULTS/$env-$i.txt"
    if [ -f "$f" ]; then cat "$f" >>"$rows"; else echo "$env $i missing 0 0" >>"$rows"; missing=$((missing + 1)); fi
  done
done

awk -v out="$OUT" '
  { env[NR] = $1; lvl[NR] = $2; res[NR] = $3; sec[NR] = $4; st[NR] = $5
    total++; if ($3 == "finished") { fin++; if ($5 >= 3) three++; if ($5 >= 2) two++; if ($4 > slow) slow = $4 } }
  END {
    print "# Levels driven by the autopilot" > out
    print "" > out
    print "Written by `ctest -L levels`: every level of both environments, driven headless from a fresh data" > out
    print "folder by the autopilot with the stock car (car 1), through the on-screen controls. Time is the" > out
    print "level-complete screen'"'"'s; stars by its rating (under 60 s three, under 140 s two)." > out
    print "" > out
    printf "Finished %d of %d; two stars or more %d; three stars %d; slowest %d s.\n", fin, total, two, three, slow > out
    print "" > out
    print "| Environment | Level | Result | Time (s) | Stars |" > out
    print "|---|---|---|---|---|" > out
    for (i = 1; i <= total; i++) printf "| %d | %d | %s | %d | %d |\n", env[i], lvl[i] + 1, res[i], sec[i], st[i] > out
    printf "finished %d of %d, >=2 stars %d, 3 stars %d, slowest %d s\n", fin, total, two, three, slow
    if (fin != total) exit 1
  }' "$rows" || { echo "FAIL: not every level was finished (see $OUT)" >&2; exit 1; }
[ "$missing" -eq 0 ] || { echo "FAIL: $missing levels have no result" >&2; exit 1; }
