# Without a display the window cannot open: a clear message that points at
# the headless mode, and status 1.
source "$(dirname "$0")/lib/common.sh"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$SKYRAMP" --data-dir "$WORK/data" \
  >"$WORK/out" 2>"$WORK/err" </dev/null
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
grep -q -- "--headless" "$WORK/err" || fail "the message does not point at --headless: $(cat "$WORK/err")"
[ ! -s "$WORK/out" ] || fail "printed on standard output: $(cat "$WORK/out")"
echo "ok"
