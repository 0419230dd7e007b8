# A crash in environment 1's first level: the failed screen, Continue to the
# revive screen (frozen, offering the crash revive), Cancel back to the failed
# screen, Continue again, a rewarded video watched to the end puts the car
# back on the track with its engine running, and the level can still be
# finished. The car leaves the road by steering off it at speed, so the
# script does not depend on the track's layout.
source "$(dirname "$0")/lib/common.sh"

cat >"$WORK/script.txt" <<'SCRIPT'
wait-scene MainMenu
ads first=never second=never
play 1 0 0
wait 1
control gas down
wait 4
control left down
wait-screen LevelFailController 40
control left up
control gas up
car
state LevelsMode_01[1]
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
state LevelsMode_01[1]
state LevelsStar_01[0]
quit
SCRIPT
run_headless "$WORK/out" --data-dir "$WORK/data" --script "$WORK/script.txt"
expect_status 0 "$WORK/out"
expect_only_answers "$WORK/out"
out="$WORK/out"
expect_line "$out" 8 '"top":"LevelFailController"'
expect_line "$out" 11 '"engineRunning":false'
expect_line "$out" 12 '"field":"LevelsMode_01\[1\]","value":0\}'
expect_line "$out" 14 '"top":"RevivePanelScript"'
expect_line "$out" 15 '"timeScale":0(\.0)?,'
expect_line "$out" 17 '"top":"LevelFailController"'
expect_line "$out" 19 '"top":"RevivePanelScript"'
# The crash revive is offered, not the time-up one.
expect_line "$out" 20 '"path":"Canvas/Revive/Popup/Card/CrashChoice/ReviveBtn","kind":"button","text":"REVIVE","interactable":true'
if sed -n 20p "$out" | grep -q '"operation":"watchvideo_TimeUp"'; then fail "the time-up choice shows after a crash"; fi
expect_line "$out" 25 '"ad":"finish","shown":"[^"]*rewarded'
expect_line "$out" 26 '"top":"HUDMenuController"'
expect_line "$out" 27 '"engineRunning":true'
expect_line "$out" 28 '"timeScale":1(\.0)?,'
# A second later it stands on its wheels, at rest, back up on the road.
expect_line "$out" 30 '"speed":0\.0[0-9]*(e-[0-9]+)?,.*"engineRunning":true,"wheelsOnGround":4'
crash_y=$(sed -n 11p "$out" | sed -E 's/.*"position":\[[^,]*,(-?[0-9]+).*/\1/')
back_y=$(sed -n 30p "$out" | sed -E 's/.*"position":\[[^,]*,(-?[0-9]+).*/\1/')
[ "$back_y" -gt "$crash_y" ] || fail "the car is not back up on the track (y $back_y, crashed at y $crash_y)"
expect_line "$out" 32 '"top":"LevelCompleteController"'
expect_line "$out" 33 '"field":"LevelsMode_01\[1\]","value":1\}'
expect_line "$out" 34 '"field":"LevelsStar_01\[0\]","value":[123]\}'
echo "ok"
