#!/usr/bin/env bash
# Drives one level with the autopilot, headless, from a fresh data folder:
#   run_level.sh SKYRAMP_BINARY ENV LEVEL RESULTS_DIR
# Passes when the level-complete screen opens; writes RESULTS_DIR/ENV-LEVEL.txt
# as "env level result seconds stars" (result: finished, failed or stuck).
set -euo pipefail

SKYRAMP=${1:?usage: $0 SKYRAMP_BINARY ENV LEVEL RESULTS_DIR}
ENV=${2:?}
LEVEL=${3:?}
RESULTS=${4:?}
mkdir -p "$RESULTS"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/skyramp-level.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
result="$RESULTS/$ENV-$LEVEL.txt"
rm -f "$result"

stars_field=LevelsStar_01
[ "$ENV" = 2 ] && stars_field=LevelsStar_02

# Past 140 s a run earns one star at most; the wait stops a little later.
cat >"$WORK/script.txt" <<SCRIPT
wait-scene MainMenu 60
play $ENV $LEVEL
frames 1
autopilot on
wait-screen LevelCompleteController 170
state $stars_field[$LEVEL]
ui
SCRIPT

set +e
"$SKYRAMP" --headless --data-dir "$WORK/data" --script "$WORK/script.txt" >"$WORK/out" 2>"$WORK/log"
status=$?
set -e

if [ "$status" -ne 0 ]; then
  outcome=stuck
  if grep -q 'top: LevelFailController\|top: RevivePanelScript' "$WORK/out"; then outcome=failed; fi
  if grep -qi 'level fail' "$WORK/log"; then outcome=failed; fi
  echo "$ENV $LEVEL $outcome 0 0" >"$result"
  echo "FAIL: environment $ENV level $LEVEL: $outcome" >&2
  grep '"ok":false' "$WORK/out" >&2 || true
  tail -n 5 "$WORK/log" >&2 || true
  exit 1
fi

stars=$(sed -n 6p "$WORK/out" | sed -E 's/.*"value":([0-9]+).*/\1/')
# The level-complete screen's time row: the first "mm:ss" text after "TIME".
clock=$(sed -n 7p "$WORK/out" | grep -oE '"text":"[0-9]+:[0-9]{2}"' | head -n 1 | grep -oE '[0-9]+:[0-9]{2}' || true)
seconds=0
if [ -n "$clock" ]; then seconds=$((10#${clock%%:*} * 60 + 10#${clock##*:})); fi
echo "$ENV $LEVEL finished $seconds $stars" >"$result"
echo "environment $ENV level $LEVEL: $seconds s, $stars stars"
