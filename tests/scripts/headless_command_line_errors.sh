# A bad command line gets a message on standard error and status 2, and
# nothing on standard output.
source "$(dirname "$0")/lib/common.sh"

check_usage_error() {
  set +e
  "$SKYRAMP" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "'$*' exited with $status, expected 2"
  [ ! -s "$WORK/out" ] || fail "'$*' printed on standard output: $(cat "$WORK/out")"
  grep -q . "$WORK/err" || fail "'$*' gave no message"
}

check_usage_error --headless --no-such-option
check_usage_error --headless --log-level loud
check_usage_error --headless --script "$WORK/missing.txt"
check_usage_error --headless --screenshot "$WORK/shot.png"
printf 'not json' >"$WORK/bad.json"
check_usage_error --headless --config "$WORK/bad.json"
grep -q "bad.json" "$WORK/err" || fail "the message does not name the configuration file"
echo "ok"
