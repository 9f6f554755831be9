#!/usr/bin/env bash
# The game in a real X window on a virtual display, in two sessions, each entering the first location
# from the world map. A new player's: the window shows the map, the tutorial is played by clicks to its
# end (building, two hires, a merge, the first fight), and the window's close button saves.
# Then a player past the tutorial: a click on the home opens its popup and a click beside it closes it,
# a drag moves the camera, a click reaches the game as a tap, and closing saves again.
# usage: window_test.sh THORNVALE_BINARY
set -euo pipefail
game=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- game log"
  cat "$work/game.log" || true
  exit 1
}
# Waits up to 20 s for a line matching $1 in the game's log.
wait_for() {
  for _ in $(seq 200); do
    grep -q -- "$1" "$work/game.log" && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for '$1'"
    sleep 0.1
  done
  fail "no '$1' in the game's log"
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# The software renderer and no sound device: the same on every machine.
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
# Leaks inside the X and SDL libraries are not the game's.
export ASAN_OPTIONS=detect_leaks=0

# Starts the game on the test's store: the world map shows first, and a click on the first location's
# marker (where the log says it is) enters its map. Waits for the map.
start_game() {
  "$game" --data-dir "$work/data" play --verbose "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
  wait_for "world map: Pellet Valley at"
  window=$(xdotool search --sync --name '^Thornvale$' | head -1)
  [ -n "$window" ] || fail "no window named Thornvale"
  grep -q "map shown" "$work/game.log" && fail "a map loaded before a location was chosen"
  read -r marker_x marker_y < <(sed -n 's/.*world map: Pellet Valley at \([0-9]*\),\([0-9]*\).*/\1 \2/p' "$work/game.log" | head -1)
  for _ in $(seq 20); do
    xdotool mousemove --window "$window" "$marker_x" "$marker_y" click 1
    for _ in $(seq 10); do
      grep -q "map shown" "$work/game.log" && break 2
      sleep 0.1
    done
  done
  wait_for "map shown"
}
# Presses the window's close button and checks the game saved on the way out.
close_game() {
  python3 "$here/close_window.py" "$window"
  for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game did not close"
  wait "$game_pid" || fail "the game exited with an error"
  game_pid=""
  grep -q "quit: the game was saved" "$work/game.log" || fail "the quit hook did not run"
  "$game" --data-dir "$work/data" save check | grep -q "factory_data_pellet.*valid" || fail "no saved map"
}
# The number of the tutorial step started last.
tutorial_step() {
  sed -n 's/.*tutorial: step \([0-9]*\) .*/\1/p' "$work/game.log" | tail -1
}
# Where the tutorial last asked for a tap since step $1 started, as "x y" in window pixels: the hand
# resting on what to tap, or the message's box once a tap-to-go-on text is whole.
tutorial_tap_at() {
  awk -v step="tutorial: step $1 " 'index($0, step) { seen = 1; at = "" }
    seen && (/tutorial: hand at / || /tutorial: message waits for a tap at /) { at = $NF }
    END { if (at != "") { sub(",", " ", at); print at } }' "$work/game.log"
}
# Plays the tutorial to its end as a player would: taps where it asks, and waits through the steps
# that finish by themselves (a construction, a training, a merge, a fight). A tap that has not moved
# the tutorial on within 2 s (a popup still sliding in) is given again. A step that has not moved on in
# 30 s has stalled; a slow machine only makes the whole walk longer.
play_tutorial() {
  local step="" at="" last="" since=0 deadline=$((SECONDS + 30)) previous=""
  until grep -q "tutorial: finished" "$work/game.log"; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during tutorial step $step"
    step=$(tutorial_step)
    [ "$step" = "$previous" ] || { previous=$step deadline=$((SECONDS + 30)); }
    [ "$SECONDS" -lt "$deadline" ] || fail "the tutorial stalled at step $step"
    at=$(tutorial_tap_at "$step")
    since=$((since + 1))
    if [ -n "$at" ] && { [ "$step $at" != "$last" ] || [ "$since" -ge 20 ]; }; then
      # shellcheck disable=SC2086
      xdotool mousemove --window "$window" $at click 1
      last="$step $at" since=0
    fi
    sleep 0.1
  done
}

# The map's first frame may still be on its way to the screen, under the loading popup's fade: look a
# few times until the meadow shows.
see_meadow() {
  for _ in $(seq 30); do
    import -window "$window" "$work/shot.png"
    green=$(convert "$work/shot.png" -fuzz 4% -fill white -opaque '#7FB24A' -fill black +opaque white -colorspace gray \
      -format '%[fx:mean]' info:)
    awk -v g="$green" 'BEGIN { exit !(g > 0.10) }' && break
    sleep 0.1
  done
  awk -v g="$green" 'BEGIN { exit !(g > 0.10) }' || fail "the screenshot shows little meadow ($green of the window)"
}

# ---- a new player, on a clock ten times as fast, so the constructions and trainings take seconds
start_game --clock-speed 10
see_meadow

# From the welcome through building, two hires, the merge and the first fight to the end.
wait_for "tutorial: step 0 welcome"
play_tutorial
for step in farm_wait hire_first merge_wait fight; do
  grep -q "tutorial: step [0-9]* $step\$" "$work/game.log" || fail "the tutorial passed no step $step"
done
close_game

# ---- the same player past the tutorial (its tap blockers would take the drag), nothing else pending
"$game" --data-dir "$work/data" save export "$work/save.json" >/dev/null
python3 - "$work/save.json" "$here/../../assets/Configs/tutorial.json" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
profile = save["documents"]["data"]
steps = len(json.load(open(sys.argv[2]))["steps"])
assert profile["tutorial"] == steps, (profile["tutorial"], steps)
profile["tutorial"] = profile["tutorialMax"] = 1000
# Nothing may cover the map: no random event left to offer, no daily gift due before tomorrow.
profile["eventData"]["crIssues"] = []
profile["eventData"]["activedIssues"] = list(range(100))
profile["dailyReward"]["nextDate"] = "9999-01-01T00:00:00.0000000"
# The tutorial's fast clock may have ended in the night: the meadow shows its colours by day.
pellet = save["documents"]["factory_data_pellet"]
pellet["dayTime"] = 1
pellet["dayClock"]["startTime"] = pellet["crTime"]
pellet["dayClock"]["nextUpdateDate"] = "9999-01-01T00:00:00.0000000"
json.dump(save, open(sys.argv[1], "w"))
PY
"$game" --data-dir "$work/data" save import "$work/save.json" >/dev/null
start_game
see_meadow
sleep 0.5 # the loading popup's last frames of fading
grep -q "tutorial: step" "$work/game.log" && fail "the tutorial started again"

# The home stands where the log says; a click on it opens its upgrade popup, and a click on the
# darkened backdrop beside the popup closes it (it then fades out before the drag below).
read -r home_x home_y < <(sed -n 's/.*building Home at screen (\([0-9]*\), \([0-9]*\)).*/\1 \2/p' "$work/game.log" | head -1)
[ -n "${home_y:-}" ] || fail "the log names no screen point for the home"
xdotool mousemove --window "$window" "$home_x" "$home_y" click 1
wait_for "popup: PopupUpgradeBuilding"
xdotool mousemove --window "$window" 5 5 click 1
wait_for "popup closed: PopupUpgradeBuilding"
sleep 1

# A pause between the steps, so a slow (sanitised) build sees the press, the moves and the release in
# frames of their own, as a hand would give them.
xdotool mousemove --window "$window" 270 480 mousedown 1
sleep 0.2
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$window" $((270 - step * 15)) $((480 - step * 15))
  sleep 0.1
done
xdotool mouseup 1
wait_for "camera: focus"
xdotool mousemove --window "$window" 120 150 click 1
wait_for "tap: screen"
close_game
echo "ok: the window showed the map ($green meadow), played the tutorial to its end, opened the home's popup on a click, took a drag and a tap, and saved on close"
