# The first malformed command ends the run with status 1 after one error
# line; nothing after it runs.
source "$(dirname "$0")/lib/common.sh"

printf 'frames 2\nframes two\nframes 3\n' >"$WORK/script.txt"
run_headless "$WORK/out" --data-dir "$WORK/data" --script "$WORK/script.txt"
expect_status 1 "$WORK/out"
expect_only_answers "$WORK/out"
expect_lines "$WORK/out" 2
expect_line "$WORK/out" 2 '^\{"ok":false,"error":"frames: N must be a whole number from 0 to 10000000, got '"'"'two'"'"'"\}$'
echo "ok"
