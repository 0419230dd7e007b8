# A fresh player finishes environment 1's first level under the autopilot:
# the stars, coins, score, unlock and level-list position are paid and
# saved, Next leads to the level selection with the back button disabled,
# and a new run of the game reads the same values back from the save file.
source "$(dirname "$0")/lib/common.sh"

data="$WORK/data"
cat >"$WORK/first.txt" <<'SCRIPT'
wait-scene MainMenu
wait-screen MainMenuController
play 1 0 0
wait 1
autopilot on
wait-screen LevelCompleteController 240
time
ui
state LevelsStar_01[0]
state TotalStars
state Coins
state Score
state LevelsMode_01[1]
state ContainerPos1
wait 4.5
ui
click NextButton
wait-scene MainMenu
wait-screen LevelSelectionController
state backButtonDisable
ui
quit
SCRIPT
run_headless "$WORK/first.out" --data-dir "$data" --script "$WORK/first.txt"
expect_status 0 "$WORK/first.out"
expect_only_answers "$WORK/first.out"
out="$WORK/first.out"

value() { sed -n "$1p" "$out" | sed -E 's/.*"value":(-?[0-9.]+)\}$/\1/'; }
stars=$(value 9)
case "$stars" in 1 | 2 | 3) ;; *) fail "LevelsStar_01[0] is '$stars' after a finished level: $(sed -n 9p "$out")" ;; esac
expect_line "$out" 7 '"timeScale":1(\.0)?,'
# The run's time on the screen, and the rating it gives (away from the edges,
# where the HUD's own counter may read a frame or two differently).
label=$(sed -n 8p "$out" | grep -oE '"path":"[^"]*LevelComplete/Card/TimeRow/Value","kind":"text","text":"[0-9]+:[0-9]{2}"' |
  grep -oE '[0-9]+:[0-9]{2}' || true)
[ -n "$label" ] || fail "the level-complete screen shows no time: $(sed -n 8p "$out" | head -c 600)"
seconds=$((10#${label%%:*} * 60 + 10#${label##*:}))
if [ "$seconds" -lt 58 ]; then want=3; elif [ "$seconds" -ge 61 ] && [ "$seconds" -lt 138 ]; then want=2; elif [ "$seconds" -ge 141 ]; then want=1; else want=$stars; fi
[ "$stars" -eq "$want" ] || fail "a run of $label earned $stars stars, expected $want"
# First completion: the star total grows by the level's stars; level 1 pays
# 400 coins and 20 points a star.
expect_line "$out" 10 "\"field\":\"TotalStars\",\"value\":$stars\}"
expect_line "$out" 11 "\"field\":\"Coins\",\"value\":$((400 * stars))\}"
expect_line "$out" 12 "\"field\":\"Score\",\"value\":$((20 * stars))\}"
expect_line "$out" 13 '"field":"LevelsMode_01\[1\]","value":1\}'
expect_line "$out" 14 '"field":"ContainerPos1","value":-1942(\.0)?\}'
# The stars shown one by one: all of them after four and a half seconds.
shown=$(sed -n 16p "$out" | grep -oE '"path":"[^"]*LevelComplete/Card/Stars/Star[0-9]"' | wc -l)
[ "$shown" -eq "$stars" ] || fail "$shown star images shown for $stars stars: $(sed -n 16p "$out" | grep -oE '"path":"[^"]*Star[^"]*"' | tr '\n' ' ')"
expect_line "$out" 17 '"operation":"NextButton"'
expect_line "$out" 20 '"field":"backButtonDisable","value":true\}'
# The level selection: back is disabled, and level 2 is open now.
sed -n 21p "$out" | grep -qiE '"path":"[^"]*LevelSelection/back[^"]*","kind":"button","text":"[^"]*","interactable":false' ||
  fail "the level selection shows no disabled back button after Next"
if sed -n 21p "$out" | grep -qiE '"path":"[^"]*LevelSelection/back[^"]*","kind":"button","text":"[^"]*","interactable":true'; then
  fail "the level selection offers a working back button after Next"
fi
sed -n 21p "$out" | grep -qE '"path":"[^"]*/Level2","kind":"button","text":"2","interactable":true' ||
  fail "level 2 is not open on the level selection"

[ -s "$data/a.bin" ] || fail "no save file"
cat >"$WORK/second.txt" <<'SCRIPT'
wait-scene MainMenu
state LevelsStar_01[0]
state TotalStars
state Coins
state Score
state LevelsMode_01[1]
state ContainerPos1
quit
SCRIPT
run_headless "$WORK/second.out" --data-dir "$data" --script "$WORK/second.txt"
expect_status 0 "$WORK/second.out"
out="$WORK/second.out"
expect_line "$out" 2 "\"value\":$stars\}"
expect_line "$out" 3 "\"value\":$stars\}"
expect_line "$out" 4 "\"value\":$((400 * stars))\}"
expect_line "$out" 5 "\"value\":$((20 * stars))\}"
expect_line "$out" 6 '"value":1\}'
expect_line "$out" 7 '"value":-1942(\.0)?\}'
echo "ok"
