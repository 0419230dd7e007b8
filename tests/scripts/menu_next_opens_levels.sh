# Finishing a level and pressing Next brings the player back to the level
# screen of the main-menu scene (not the main menu), with the new level open,
# the list where the level-complete screen left it and the back button
# disabled; choosing the new level leads on to the garage with Play.
source "$(dirname "$0")/lib/common.sh"

cat >"$WORK/script.txt" <<'SCRIPT'
wait-scene MainMenu 60
ads first=never second=never
play 1 0
frames 1
autopilot on
wait-screen LevelCompleteController 170
click NextButton
wait-scene MainMenu 30
wait-screen LevelSelectionController 10
state LevelsMode_01[1]
state ContainerPos1
ui
click LoadLevel 1
wait-screen VehicalSelectionController 10
ui
SCRIPT
run_headless "$WORK/out" --data-dir "$WORK/data" --script "$WORK/script.txt"
expect_status 0 "$WORK/out"
expect_only_answers "$WORK/out"
expect_line "$WORK/out" 10 '^\{"ok":true,"field":"LevelsMode_01\[1\]","value":1\}$'
expect_line "$WORK/out" 11 '^\{"ok":true,"field":"ContainerPos1","value":-1942(\.0)?\}$'
levels=$(sed -n 12p "$WORK/out")
# The working back button is hidden; the disabled look-alike has no binding.
if echo "$levels" | grep -q '"operation":"SwitchPreviousMenu"'; then fail "the level screen offers its back button after Next"; fi
echo "$levels" | grep -q '"interactable":true,"reachable":true,"bindings":\[{"operation":"LoadLevel","argument":"1"}' ||
  fail "level 2 is not open on the level screen: $levels"
if echo "$levels" | grep -q '"interactable":true,"reachable":true,"bindings":\[{"operation":"LoadLevel","argument":"2"}'; then
  fail "level 3 is open before level 2 was finished"
fi
sed -n 15p "$WORK/out" | grep -q '"operation":"PlayButtonFunction"' || fail "the garage hides Play on the way into a level"
echo "ok"
