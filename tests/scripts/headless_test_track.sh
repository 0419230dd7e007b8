# --test-track starts the physics test track; the autopilot drives the car
# down the course.
source "$(dirname "$0")/lib/common.sh"

cat >"$WORK/script.txt" <<'SCRIPT'
scene
car
autopilot on
frames 600
car
SCRIPT
run_headless "$WORK/out" --data-dir "$WORK/data" --test-track --script "$WORK/script.txt"
expect_status 0 "$WORK/out"
expect_only_answers "$WORK/out"
expect_line "$WORK/out" 1 '"name":"TestTrack","index":0'
# z of the car's position after ten seconds of driving, as a whole number
z=$(sed -n 5p "$WORK/out" | sed -E 's/.*"position":\[[^,]*,[^,]*,(-?[0-9]+).*/\1/')
[ "$z" -gt 50 ] 2>/dev/null || fail "the car is at z=$z after ten seconds: $(sed -n 5p "$WORK/out")"
echo "ok"
