# --keep-going answers every command, and still ends with status 1 when one
# failed.
source "$(dirname "$0")/lib/common.sh"

printf 'frames 2\nnosuch command\nset Coins many\nframes 3\ntime\n' >"$WORK/script.txt"
run_headless "$WORK/out" --data-dir "$WORK/data" --keep-going --script "$WORK/script.txt"
expect_status 1 "$WORK/out"
expect_only_answers "$WORK/out"
expect_lines "$WORK/out" 5
expect_line "$WORK/out" 2 '"error":"unknown command '"'"'nosuch'"'"''
expect_line "$WORK/out" 3 '"error":"set: '"'"'Coins'"'"' holds int values'
expect_line "$WORK/out" 4 '^\{"ok":true,"frames":3,"frame":5\}$'
expect_line "$WORK/out" 5 '"frame":5,'

printf 'frames 1\nframes 1\n' >"$WORK/clean.txt"
run_headless "$WORK/clean" --data-dir "$WORK/data" --keep-going --script "$WORK/clean.txt"
expect_status 0 "$WORK/clean"
echo "ok"
