# Five completed rewarded videos on the first free-coin offer pay its 5000
# coins exactly once, and the payout survives a restart.
source "$(dirname "$0")/lib/common.sh"

data="$WORK/data"
{
  echo "wait-scene MainMenu"
  echo "wait-screen MainMenuController"
  # The local networks load an ad a moment after start and after each show.
  echo "frames 300"
  echo "click-object MenuCanvas/MainMenu/FreeCoinsBtn"
  for _ in 1 2 3 4 5; do
    echo "click WatchAdFor2000"
    echo "frames 10"
    echo "ad finish"
    echo "frames 300"
  done
  # Long enough for the payout lock to reopen: a second payout would show here.
  echo "frames 180"
  echo "state Coins"
  echo "state AdsIncrement2000"
  echo "quit"
} >"$WORK/first.txt"
run_headless "$WORK/first.out" --data-dir "$data" --script "$WORK/first.txt"
expect_status 0 "$WORK/first.out"
expect_only_answers "$WORK/first.out"
expect_line "$WORK/first.out" 26 '^\{"ok":true,"field":"Coins","value":5000\}$'
expect_line "$WORK/first.out" 27 '^\{"ok":true,"field":"AdsIncrement2000","value":0\}$'

# A skipped video counts for nothing.
cat >"$WORK/second.txt" <<'SCRIPT'
wait-scene MainMenu
wait-screen MainMenuController
state Coins
frames 300
click-object MenuCanvas/MainMenu/FreeCoinsBtn
click WatchAdFor2000
frames 10
ad skip
frames 10
state AdsIncrement2000
quit
SCRIPT
run_headless "$WORK/second.out" --data-dir "$data" --script "$WORK/second.txt"
expect_status 0 "$WORK/second.out"
expect_line "$WORK/second.out" 3 '^\{"ok":true,"field":"Coins","value":5000\}$'
expect_line "$WORK/second.out" 10 '^\{"ok":true,"field":"AdsIncrement2000","value":0\}$'
echo "ok"
