#!/usr/bin/env bash
# Frame time of the garage menu ("MainMenu") at the first start's quality ("Good") and at "Fastest", of a
# driving frame on the day map and of the demo scene in a 1280x720 window, beside an empty window measured in
# the same run, all on a private Xvfb server with Mesa's software renderer. Prints the --frame-stats lines
# (with the last frame's draw calls and triangles) and the ratios of medians. Goal: the garage at "Fastest"
# under 16.7 ms (a frame at 60 a second); the script exits 1 when it is not (the ratios are for comparison
# with earlier runs of the same machine).
# Usage: bench/frame_time.sh [BUILD_DIR] [FRAMES]   (default: build, 600 frames)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
frames="${2:-600}"
exe="$build/citydrive"
[ -x "$exe" ] || { echo "frame_time.sh: no $exe; build first" >&2; exit 1; }

tmp="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# An empty scene: no camera, no objects, no UI, so what is left is the window's own cost per frame.
mkdir -p "$tmp/content/scenes"
echo '{"format": 1, "objects": []}' >"$tmp/content/scenes/Empty.scene"

# Xvfb picks a free display and writes its number into the pipe once it accepts clients.
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
read -r -t 10 display <"$tmp/display" || { echo "frame_time.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

run() { "$exe" --data-dir "$tmp/data" --frame-stats "$frames" "$@" 2>/dev/null; }
empty="$(run --content-dir "$tmp/content" --scene Empty)"
demo="$(run --demo)"

# The game's screens come through a real first start, which downloads the bundles once; each screen is then
# reached by a script and measured from there, so the start-up screen is not counted.
bash "$root/scripts/ship-settings.sh" "$build" "$tmp/data/cloud"
printf 'wait scene MainMenu 60\n' >"$tmp/start.script"
"$exe" --data-dir "$tmp/data" --script "$tmp/start.script" >/dev/null 2>&1
screen() {
  printf '%b' "$2" >"$tmp/$1.script"
  "$exe" --data-dir "$tmp/data" --window --script "$tmp/$1.script" --frame-stats "$frames" 2>/dev/null | tail -n 1
}
menu="$(screen menu 'wait scene MainMenu 60\nframes 30\n')"
fastest="$(screen fastest 'wait scene MainMenu 60\nclick Canvas/Quality/Low\nframes 30\n')"
# The car drives in a circle, so that the view stays in the same streets.
driving="$(screen driving 'wait scene MainMenu 60\nclick Canvas/Play\nwait scene Scene_Day 60\npress W\npress D\nframes 60\n')"

echo "empty window:      $empty"
echo "demo scene:        $demo"
echo "garage, Good:      $menu"
echo "garage, Fastest:   $fastest"
echo "day map, driving:  $driving"
median() { sed -E 's/.*median ([0-9.]+) ms.*/\1/' <<<"$1"; }
awk -v d="$(median "$demo")" -v m="$(median "$menu")" -v e="$(median "$empty")" -v f="$(median "$fastest")" \
  -v r="$(median "$driving")" 'BEGIN {
  printf "demo / empty (median): %.2f\n", d / e
  printf "garage Fastest / empty (median): %.2f\nday map driving / empty (median): %.2f\n", f / e, r / e
  printf "menu / empty (median): %.2f\n", m / e
  printf "garage Fastest (median): %.2f ms (goal: under 16.7)\n", f
  if (!(f > 0 && f < 16.7)) { print "frame_time.sh: the garage at Fastest misses its goal" > "/dev/stderr"; exit 1 }
}'
