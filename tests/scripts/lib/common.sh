# Shared by the whole-program tests. Each test is run as
#   bash tests/scripts/NAME.sh SKYRAMP_BINARY SOURCE_DIR
# and sources this file first.
set -euo pipefail

SKYRAMP=${1:?usage: $0 SKYRAMP_BINARY SOURCE_DIR}
SOURCE_DIR=${2:?usage: $0 SKYRAMP_BINARY SOURCE_DIR}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/skyramp-script-test.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_headless OUT_FILE [ARGS...] < script: runs the game headless and keeps
# its answers in OUT_FILE and its log in OUT_FILE.log; sets $status.
run_headless() {
  local out=$1
  shift
  set +e
  "$SKYRAMP" --headless "$@" >"$out" 2>"$out.log"
  status=$?
  set -e
}

expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1 (log: $(tail -n 5 "$2.log" 2>/dev/null))"
}

# expect_line FILE N PATTERN: line N of FILE matches the grep -E PATTERN.
expect_line() {
  local line
  line=$(sed -n "$2p" "$1")
  echo "$line" | grep -Eq -- "$3" || fail "line $2 of answers is [$line], expected /$3/"
}

expect_lines() {
  local n
  n=$(wc -l <"$1")
  [ "$n" -eq "$2" ] || fail "$n answer lines, expected $2: $(cat "$1")"
}

# Every line of standard output is an answer: nothing else may be printed there.
expect_only_answers() {
  if grep -vqE '^\{"ok":(true|false)[,}]' "$1"; then
    fail "standard output holds more than answers: $(grep -vE '^\{"ok":' "$1" | head -n 3)"
  fi
}
