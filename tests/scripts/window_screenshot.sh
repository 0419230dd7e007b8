# In a window (under xvfb-run): --screenshot writes a PNG of the window's
# size; the window's size is remembered for the next run; a script in a
# window can take screenshots too, and its pointer is in canvas pixels.
source "$(dirname "$0")/lib/common.sh"

data="$WORK/data"

# png_size FILE: "WIDTH HEIGHT" from the PNG header.
png_size() {
  local signature
  signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$signature" = "89504e470d0a1a0a" ] || fail "$1 is not a PNG"
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

set +e
"$SKYRAMP" --data-dir "$data" --width 640 --height 360 --windowed --screenshot "$WORK/first.png" --frames 10 \
  >"$WORK/first.out" 2>"$WORK/first.log"
status=$?
set -e
expect_status 0 "$WORK/first.out"
[ ! -s "$WORK/first.out" ] || fail "a screenshot run printed on standard output"
[ "$(png_size "$WORK/first.png")" = "640 360" ] || fail "screenshot is $(png_size "$WORK/first.png"), expected 640 360"

# No size given: the last one is used.
cat >"$WORK/script.txt" <<SCRIPT
frames 5
screenshot $WORK/second.png
pointer move 960 540
quit
SCRIPT
set +e
"$SKYRAMP" --data-dir "$data" --script "$WORK/script.txt" >"$WORK/second.out" 2>"$WORK/second.log"
status=$?
set -e
expect_status 0 "$WORK/second.out"
expect_only_answers "$WORK/second.out"
expect_lines "$WORK/second.out" 4
expect_line "$WORK/second.out" 2 '^\{"ok":true,"path":".*/second\.png"\}$'
expect_line "$WORK/second.out" 3 '"windowX":320\.0,"windowY":180\.0\}$'
[ "$(png_size "$WORK/second.png")" = "640 360" ] || fail "the window's size was not remembered"
# Full screen fills the display, and the next run without a choice is full
# screen again; --windowed then goes back to the remembered window size.
shot() {
  local name=$1
  shift
  set +e
  "$SKYRAMP" --data-dir "$data" "$@" --screenshot "$WORK/$name.png" --frames 10 >"$WORK/$name.out" 2>"$WORK/$name.log"
  status=$?
  set -e
  expect_status 0 "$WORK/$name.out"
}
shot full --fullscreen
full_size=$(png_size "$WORK/full.png")
[ "$full_size" != "640 360" ] || fail "full screen kept the window's size"
shot again
[ "$(png_size "$WORK/again.png")" = "$full_size" ] || fail "full screen was not remembered: $(png_size "$WORK/again.png")"
shot windowed --windowed
[ "$(png_size "$WORK/windowed.png")" = "640 360" ] || fail "the window size was lost in full screen: $(png_size "$WORK/windowed.png")"
echo "ok"
