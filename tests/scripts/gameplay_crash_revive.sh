# A crash in an environment-1 level: the failed screen, Continue to the
# revive screen (frozen, offering the crash revive), Cancel back to the failed
# screen, Continue again, a rewarded video watched to the end puts the car
# back on the track with its engine running, and the autopilot can still
# finish the level.
source "$(dirname "$0")/lib/common.sh"

# Full gas straight ahead, no steering: the car meets an obstacle or leaves
# the road at the first bend or jump. A first track without either is tried
# on the next ones.
crashed=""
for level in 0 1 2 3; do
  next=$((level + 1))
  cat >"$WORK/script.txt" <<SCRIPT
wait-scene MainMenu
ads first=never second=never
play 1 $level 0
wait 1
control gas down
wait-screen LevelFailController 40
control gas up
car
state LevelsMode_01[$next]
click Continue
wait-screen RevivePanelScript 10
time
click CancelBtn
wait-screen LevelFailController 10
click Continue
wait-screen RevivePanelScript 10
ui
ads first=ready second=ready
wait 2
click watchvideo_busDown
wait 0.5
ad finish
wait-screen HUDMenuController 10
car
time
wait 1
car
autopilot on
wait-screen LevelCompleteController 240
state LevelsMode_01[$next]
state LevelsStar_01[$level]
quit
SCRIPT
  run_headless "$WORK/out" --data-dir "$WORK/data$level" --script "$WORK/script.txt"
  if sed -n 6p "$WORK/out" | grep -q '"top":"LevelFailController"'; then
    crashed=$level
    break
  fi
done
[ -n "$crashed" ] || fail "driving straight on never crashed on the first four tracks: $(sed -n 6p "$WORK/out")"
expect_status 0 "$WORK/out"
expect_only_answers "$WORK/out"
out="$WORK/out"
expect_line "$out" 8 '"engineRunning":false'
expect_line "$out" 9 "\"field\":\"LevelsMode_01\\[$next\\]\",\"value\":0\}"
expect_line "$out" 11 '"top":"RevivePanelScript"'
expect_line "$out" 12 '"timeScale":0(\.0)?,'
expect_line "$out" 14 '"top":"LevelFailController"'
expect_line "$out" 16 '"top":"RevivePanelScript"'
# The crash revive is offered, not the time-up one.
expect_line "$out" 17 '"path":"Canvas/Revive/Popup/Card/CrashChoice/ReviveBtn","kind":"button","text":"REVIVE","interactable":true'
if sed -n 17p "$out" | grep -q '"operation":"watchvideo_TimeUp"'; then fail "the time-up choice shows after a crash"; fi
expect_line "$out" 22 '"ad":"finish","shown":"[^"]*rewarded'
expect_line "$out" 23 '"top":"HUDMenuController"'
expect_line "$out" 24 '"engineRunning":true'
expect_line "$out" 25 '"timeScale":1(\.0)?,'
# A second later it stands on its wheels, at rest, back up on the road.
expect_line "$out" 27 '"speed":0\.0[0-9]*(e-[0-9]+)?,.*"engineRunning":true,"wheelsOnGround":4'
crash_y=$(sed -n 8p "$out" | sed -E 's/.*"position":\[[^,]*,(-?[0-9]+).*/\1/')
back_y=$(sed -n 27p "$out" | sed -E 's/.*"position":\[[^,]*,(-?[0-9]+).*/\1/')
[ "$back_y" -ge "$crash_y" ] || fail "the car is not back up on the track (y $back_y, crashed at y $crash_y)"
expect_line "$out" 29 '"top":"LevelCompleteController"'
expect_line "$out" 30 "\"field\":\"LevelsMode_01\\[$next\\]\",\"value\":1\}"
expect_line "$out" 31 "\"field\":\"LevelsStar_01\\[$level\\]\",\"value\":[123]\}"
echo "ok"
