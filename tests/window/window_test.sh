#!/usr/bin/env bash
# The game in a real X window on a virtual display: it shows the map, a click on the home opens its
# popup and a click beside it closes it, a drag moves the camera, a click reaches the game as a tap, and the
# window's close button saves. usage: window_test.sh THORNVALE_BINARY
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

"$game" --data-dir "$work/data" play --verbose >"$work/game.log" 2>&1 &
game_pid=$!
wait_for "map shown"
window=$(xdotool search --sync --name '^Thornvale$' | head -1)
[ -n "$window" ] || fail "no window named Thornvale"

# The map's first frame may still be on its way to the screen: look a few times.
for _ in $(seq 30); do
  import -window "$window" "$work/shot.png"
  green=$(convert "$work/shot.png" -fuzz 4% -fill white -opaque '#7FB24A' -fill black +opaque white -colorspace gray \
    -format '%[fx:mean]' info:)
  awk -v g="$green" 'BEGIN { exit !(g > 0.10) }' && break
  sleep 0.1
done
awk -v g="$green" 'BEGIN { exit !(g > 0.10) }' || fail "the screenshot shows little meadow ($green of the window)"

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

python3 "$here/close_window.py" "$window"
for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not close"
wait "$game_pid" || fail "the game exited with an error"
game_pid=""
grep -q "quit: the game was saved" "$work/game.log" || fail "the quit hook did not run"
"$game" --data-dir "$work/data" save check | grep -q "factory_data_pellet.*valid" || fail "no saved map"
echo "ok: the window showed the map ($green meadow), opened the home's popup on a click, took a drag and a tap, and saved on close"
