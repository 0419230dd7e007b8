# Buying a car and upgrading it in the garage survive a restart of the game.
source "$(dirname "$0")/lib/common.sh"

data="$WORK/data"
cat >"$WORK/first.txt" <<'SCRIPT'
wait-scene MainMenu
wait-screen MainMenuController
set Coins 3000
save
click Garage_btnClik
wait-screen VehicalSelectionController
click NextVehicle
state CurrentVehicleinSelection
click BuyVehical 1
click YesBuyVehicle
state Coins
click Speed_Upgrade
state Coins
state Car_SPEED_LEVEL[1]
state Car_SPEED_ORIGNAL[1]
quit
SCRIPT
run_headless "$WORK/first.out" --data-dir "$data" --script "$WORK/first.txt"
expect_status 0 "$WORK/first.out"
expect_only_answers "$WORK/first.out"
expect_line "$WORK/first.out" 8 '^\{"ok":true,"field":"CurrentVehicleinSelection","value":1\}$'
expect_line "$WORK/first.out" 11 '^\{"ok":true,"field":"Coins","value":500\}$'
expect_line "$WORK/first.out" 13 '^\{"ok":true,"field":"Coins","value":0\}$'
expect_line "$WORK/first.out" 14 '^\{"ok":true,"field":"Car_SPEED_LEVEL\[1\]","value":2\}$'
expect_line "$WORK/first.out" 15 '^\{"ok":true,"field":"Car_SPEED_ORIGNAL\[1\]","value":115\}$'

# A new process on the same data folder: the main menu loads the save.
cat >"$WORK/second.txt" <<'SCRIPT'
wait-scene MainMenu
wait-screen MainMenuController
state VehicleUnlocked[1]
state Car_SPEED_LEVEL[1]
state Car_SPEED_ORIGNAL[1]
state Coins
click Garage_btnClik
wait-screen VehicalSelectionController
click NextVehicle
ui
quit
SCRIPT
run_headless "$WORK/second.out" --data-dir "$data" --script "$WORK/second.txt"
expect_status 0 "$WORK/second.out"
expect_line "$WORK/second.out" 3 '^\{"ok":true,"field":"VehicleUnlocked\[1\]","value":true\}$'
expect_line "$WORK/second.out" 4 '^\{"ok":true,"field":"Car_SPEED_LEVEL\[1\]","value":2\}$'
expect_line "$WORK/second.out" 5 '^\{"ok":true,"field":"Car_SPEED_ORIGNAL\[1\]","value":115\}$'
expect_line "$WORK/second.out" 6 '^\{"ok":true,"field":"Coins","value":0\}$'
# Car 1 is owned now: its upgrade buttons show and its buy button does not.
expect_line "$WORK/second.out" 10 '"operation":"Speed_Upgrade"'
if sed -n 10p "$WORK/second.out" | grep -q '"operation":"BuyVehical"'; then fail "car 1 still offers itself for sale"; fi
echo "ok"
