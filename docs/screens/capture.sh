#!/usr/bin/env bash
# Regenerates the menu screenshots in this folder, in a 1280×720 window on a
# virtual display:   docs/screens/capture.sh [SKYRAMP_BINARY]
# Each screen is reached with its own buttons, as a player would.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
skyramp=${1:-$here/../../build/release/skyramp}  # what scripts/play builds
work=$(mktemp -d "${TMPDIR:-/tmp}/skyramp-screens.XXXXXX")
trap 'rm -rf "$work"' EXIT

# seed NAME LINES: a first run that stores the progress LINES set, so the
# run that takes the screenshots starts from a saved game, as after a restart.
seed() {
  printf 'wait-screen MainMenuController 30\n%s\nsave\nquit\n' "$2" >"$work/$1-seed.txt"
  "$skyramp" --headless --data-dir "$work/$1-data" --script "$work/$1-seed.txt" >"$work/$1-seed.out" 2>&1 ||
    { echo "seeding $1 failed:" >&2; cat "$work/$1-seed.out" >&2; exit 1; }
}

# run NAME: runs the script $work/NAME.txt on the data folder seed made.
run() {
  xvfb-run -a -s "-screen 0 1280x720x24" "$skyramp" --width 1280 --height 720 --windowed \
    --data-dir "$work/$1-data" --script "$work/$1.txt" >"$work/$1.out" 2>"$work/$1.log" ||
    { echo "capture $1 failed:" >&2; grep -v '"ok":true' "$work/$1.out" >&2; tail -n 5 "$work/$1.log" >&2; exit 1; }
}

# A player some way into the game: 23 stars over the first levels.
progress='set Coins 12500
set Score 840
set TotalStars 23
set LevelsMode_01[1] 1
set LevelsMode_01[2] 1
set LevelsMode_01[3] 1
set LevelsMode_01[4] 1
set LevelsStar_01[0] 3
set LevelsStar_01[1] 2
set LevelsStar_01[2] 3
set LevelsStar_01[3] 1
set TutorialState 5'

seed menus "$progress"
cat >"$work/menus.txt" <<SCRIPT
wait-screen MainMenuController 30
ads first=never second=never
frames 30
screenshot $here/main_menu.png
click Setting_BtnClick
frames 20
screenshot $here/settings.png
click CloseSettings
click QuitGameButton
frames 20
screenshot $here/exit_popup.png
click NoButton
click freecoins_BtnClick
frames 20
screenshot $here/free_coins.png
click CloseFreeCoins
click Btn_ClickSound
wait-screen DailyRewardController 10
frames 20
screenshot $here/daily_reward_available.png
click GetDailyReward
frames 20
screenshot $here/daily_reward_claimed.png
click RewardPopUpClose
frames 60
screenshot $here/daily_reward_countdown.png
click SwitchPreviousMenu
wait-screen MainMenuController 10
frames 30
click StartBtn_Click
wait-screen EvirementSelection 10
frames 20
screenshot $here/environment_selection.png
click Environment01
wait-screen LevelSelectionController 10
frames 20
screenshot $here/level_selection_env1.png
click LoadLevel 3
wait-screen VehicalSelectionController 10
frames 60
screenshot $here/garage_play.png
quit
SCRIPT
run menus

seed garage "$progress
set TutorialState 3"
cat >"$work/garage.txt" <<SCRIPT
wait-screen MainMenuController 30
ads first=never second=never
click Garage_btnClik
wait-screen VehicalSelectionController 10
frames 60
screenshot $here/garage_tutorial.png
click NextVehicle
frames 60
screenshot $here/garage_locked.png
click BuyVehical 1
frames 20
screenshot $here/garage_buy_popup.png
click YesBuyVehicle
frames 60
screenshot $here/garage_owned.png
click Speed_Upgrade
frames 20
screenshot $here/garage_congratulation.png
quit
SCRIPT
run garage

# A player who has reached level 33 of environment 1 and level 12 of
# environment 2 (open at 50 stars), with the lists where the level-complete
# screen left them.
lists=$progress
for i in $(seq 0 32); do lists+=$'\n'"set LevelsMode_01[$i] 1"$'\n'"set LevelsStar_01[$i] $(( i == 32 ? 0 : 1 + i % 3 ))"; done
for i in $(seq 0 11); do lists+=$'\n'"set LevelsMode_02[$i] 1"$'\n'"set LevelsStar_02[$i] $(( i == 11 ? 0 : 1 + (i + 1) % 3 ))"; done
seed lists "$lists
set TotalStars 64
set ContainerPos1 -753
set ContainerPos2 1181"
cat >"$work/lists.txt" <<SCRIPT
wait-screen MainMenuController 30
ads first=never second=never
click StartBtn_Click
wait-screen EvirementSelection 10
frames 20
screenshot $here/environment_unlocked.png
click Environment01
wait-screen LevelSelectionController 10
frames 20
screenshot $here/level_selection_env1_scrolled.png
click SwitchPreviousMenu
wait-screen EvirementSelection 10
frames 30
click Environment02
wait-screen LevelSelectionController 10
frames 20
screenshot $here/level_selection_env2.png
quit
SCRIPT
run lists

# The 3D renderer on the physics test track.
xvfb-run -a -s "-screen 0 1280x720x24" "$skyramp" --width 1280 --height 720 --windowed --data-dir "$work/track-data" \
  --test-track --screenshot "$here/render_test.png" --frames 120 2>"$work/track.log" ||
  { echo "capture render_test failed:" >&2; tail -n 5 "$work/track.log" >&2; exit 1; }
echo "screenshots written to $here"
