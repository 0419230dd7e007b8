#!/usr/bin/env bash
# Runs each libFuzzer target for a while on a copy of its seed corpus.
#   fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# Fails when a target finds a crash, a sanitizer report or a broken check;
# the input that did it is kept as BUILD_DIR/fuzz/findings/<target>-crash-*.
set -euo pipefail
build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(save_parser config_loader automation_parser)

findings="$build/fuzz/findings"
mkdir -p "$findings"
status=0
for t in "${targets[@]}"; do
  bin="$build/fuzz/${t}_fuzz"
  work="$build/fuzz/corpus-$t"
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/${t%%_*}"/* "$work/" 2>/dev/null || true
  dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  log="$build/fuzz/$t.log"
  if "$bin" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$findings/$t-" "$work" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no finding" >&2
  else
    echo "fuzz $t: FINDING (see $log and $findings)" >&2
    tail -n 30 "$log" >&2
    status=1
  fi
done
exit $status
