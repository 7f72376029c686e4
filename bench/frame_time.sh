#!/usr/bin/env bash
# Frame time of the garage menu ("MainMenu") and of the demo scene in a 1280x720 window, beside an empty window
# measured in the same run, all on a private Xvfb server with Mesa's software renderer. Prints the
# --frame-stats lines and the ratios of medians. Goal: the menu's median costs at most twice the empty
# window's; the script exits 1 when it does not (the demo's ratio is shown for comparison only).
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

# The menu comes through a real first start; its first frames (the start-up screen) are counted too.
bash "$root/scripts/ship-settings.sh" "$build" "$tmp/data/cloud"
printf 'wait scene MainMenu 60\n' >"$tmp/menu.script"
"$exe" --data-dir "$tmp/data" --script "$tmp/menu.script" >/dev/null 2>&1
menu="$(run)"

echo "empty window: $empty"
echo "demo scene:   $demo"
echo "garage menu:  $menu"
median() { sed -E 's/.*median ([0-9.]+) ms.*/\1/' <<<"$1"; }
awk -v d="$(median "$demo")" -v m="$(median "$menu")" -v e="$(median "$empty")" 'BEGIN {
  printf "demo / empty (median): %.2f\nmenu / empty (median): %.2f (goal: at most 2)\n", d / e, m / e
  if (!(e > 0 && m / e <= 2)) { print "frame_time.sh: the menu misses its goal" > "/dev/stderr"; exit 1 }
}'
