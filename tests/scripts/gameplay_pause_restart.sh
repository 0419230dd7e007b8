# The pause screen in each environment: Escape pauses, the game clock and the
# HUD's time stand still while it is up, and R restarts the environment's
# scene by its build position (1, 2 and 4). Then the watch-for-time event
# opens the extra-time screen, frozen, and Skip leads to the failed screen.
source "$(dirname "$0")/lib/common.sh"

hud_time() { sed -n "$1p" "$2" | grep -oE '"path":"Canvas/HUD/TimeChip/Value","kind":"text","text":"[0-9]+:[0-9]{2}"' | sed -E 's/.*"text":"([0-9:]+)"$/\1/' || true; }
game_time() { sed -n "$1p" "$2" | sed -E 's/.*"gameTime":([0-9.]+).*/\1/'; }

for case in "1 GamePlay01 1" "2 GamePlay02 2" "3 FreeRoam 4"; do
  read -r env name index <<<"$case"
  cat >"$WORK/pause$env.txt" <<SCRIPT
wait-scene MainMenu
ads first=never second=never
play $env 0 0
wait 6
key Escape
wait-screen PauseMenuController 10
time
ui
wait 3
time
ui
key R
wait 2.5
scene
ui
quit
SCRIPT
  out="$WORK/pause$env.out"
  run_headless "$out" --data-dir "$WORK/data$env" --script "$WORK/pause$env.txt"
  expect_status 0 "$out"
  expect_only_answers "$out"
  expect_line "$out" 3 "\"scene\":\"$name\""
  expect_line "$out" 7 '"timeScale":0(\.0)?,'
  [ "$(game_time 7 "$out")" = "$(game_time 10 "$out")" ] ||
    fail "environment $env: the game clock ran on while paused ($(game_time 7 "$out") then $(game_time 10 "$out"))"
  before=$(hud_time 8 "$out")
  [ "$before" = "00:06" ] || fail "environment $env: the HUD read '$before' after six seconds of driving"
  [ "$(hud_time 11 "$out")" = "$before" ] || fail "environment $env: the HUD's time moved while paused: $(hud_time 11 "$out")"
  expect_line "$out" 14 "\"name\":\"$name\",\"index\":$index,"
  after=$(hud_time 15 "$out")
  case "$after" in 00:0[0-3]) ;; *) fail "environment $env: after Restart the HUD reads '$after', not a fresh run" ;; esac
done

cat >"$WORK/extra.txt" <<'SCRIPT'
wait-scene MainMenu
ads first=never second=never
set Coins 777
save
play 1 0 0
wait 2
event WatchAdForTime
wait-screen FreeTimeController 10
time
wait 1
ui
click SkipButton
wait-screen LevelFailController 10
time
quit
SCRIPT
out="$WORK/extra.out"
run_headless "$out" --data-dir "$WORK/extra" --script "$WORK/extra.txt"
expect_status 0 "$out"
expect_line "$out" 7 '"event":"WatchAdForTime"'
expect_line "$out" 8 '"top":"FreeTimeController"'
expect_line "$out" 9 '"timeScale":0(\.0)?,'
expect_line "$out" 11 '"path":"Canvas/ExtraTime/Popup/Card/Coins/Value","kind":"text","text":"777"'
expect_line "$out" 13 '"top":"LevelFailController"'
expect_line "$out" 14 '"timeScale":0(\.0)?,'
echo "ok"
