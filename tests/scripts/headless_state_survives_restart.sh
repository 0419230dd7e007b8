# A field set and saved in one run is there in the next run with the same
# data folder; one not saved is not.
source "$(dirname "$0")/lib/common.sh"

data="$WORK/data"
cat >"$WORK/first.txt" <<'SCRIPT'
# first run: change two fields, save only the first change
frames 10
scene
set Coins 4321
set LevelsStar_01[7] 2
save
set Score 999
SCRIPT
run_headless "$WORK/first.out" --data-dir "$data" --script "$WORK/first.txt"
expect_status 0 "$WORK/first.out"
expect_only_answers "$WORK/first.out"
expect_lines "$WORK/first.out" 6
expect_line "$WORK/first.out" 1 '^\{"ok":true,"frames":10,"frame":10\}$'
expect_line "$WORK/first.out" 2 '^\{"ok":true,"name":"[A-Za-z0-9]+","index":0,'
expect_line "$WORK/first.out" 5 '^\{"ok":true,"file":".*/a\.bin"\}$'
[ -s "$data/a.bin" ] || fail "no save file in the data folder"

cat >"$WORK/second.txt" <<'SCRIPT'
load
state Coins
state LevelsStar_01[7]
state Score
SCRIPT
run_headless "$WORK/second.out" --data-dir "$data" --script "$WORK/second.txt"
expect_status 0 "$WORK/second.out"
expect_line "$WORK/second.out" 2 '^\{"ok":true,"field":"Coins","value":4321\}$'
expect_line "$WORK/second.out" 3 '^\{"ok":true,"field":"LevelsStar_01\[7\]","value":2\}$'
expect_line "$WORK/second.out" 4 '^\{"ok":true,"field":"Score","value":0\}$'
echo "ok"
