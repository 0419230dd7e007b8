# Without --script the commands come from standard input; end of input or
# quit ends the run well.
source "$(dirname "$0")/lib/common.sh"

set +e
printf 'frames 1\n\n# comment\nscene\n' | "$SKYRAMP" --headless --data-dir "$WORK/data" >"$WORK/out" 2>"$WORK/out.log"
status=$?
set -e
expect_status 0 "$WORK/out"
expect_lines "$WORK/out" 2

set +e
printf 'frames 1\nquit\nframes x\n' | "$SKYRAMP" --headless --data-dir "$WORK/data" --script - >"$WORK/quit" 2>"$WORK/quit.log"
status=$?
set -e
expect_status 0 "$WORK/quit"
expect_lines "$WORK/quit" 2
expect_line "$WORK/quit" 2 '^\{"ok":true\}$'
echo "ok"
