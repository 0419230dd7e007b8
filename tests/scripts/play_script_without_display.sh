# scripts/play on a machine without a display says how to run headless and
# fails, before it installs or builds anything.
source "$(dirname "$0")/lib/common.sh"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY bash "$SOURCE_DIR/scripts/play" >"$WORK/out" 2>"$WORK/err"
status=$?
set -e
[ "$status" -ne 0 ] || fail "scripts/play succeeded without a display"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "expected one sentence, got: $(cat "$WORK/err")"
grep -q -- "--headless --script FILE" "$WORK/err" || fail "the message does not say how to run headless"
grep -q "xvfb-run" "$WORK/err" || fail "the message does not mention xvfb-run"
echo "ok"
