#!/usr/bin/env bash
# Frame time of the day map while driving, with the driving HUD and with its canvas switched off, measured in
# one run in a 1280x720 window on a private Xvfb server with Mesa's software renderer. Prints both frame
# times and the HUD's share of the frame (goal: at most 15 % of the median frame).
# Usage: bench/hud_frame_time.sh [BUILD_DIR] [FRAMES] [ROUNDS]   (default: build, 30 frames, 11 rounds)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
frames="${2:-30}"
rounds="${3:-11}"
exe="$build/citydrive"
[ -x "$exe" ] || { echo "hud_frame_time.sh: no $exe; build first" >&2; exit 1; }

tmp="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xvfb_pid=$!
read -r -t 10 display <"$tmp/display" || { echo "hud_frame_time.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

mkdir -p "$tmp/data/cloud"
for pair in builtInDataURL:builtInDataBundle sceneBundleURL:sceneBundle shadersBundleURL:shadersBundlePath \
  vehiclesBundleURL:vehiclesBundlePath; do
  "$build/tools/admin/citydrive-admin" --cloud-dir "$tmp/data/cloud" set "${pair%%:*}" \
    "file://$(cd "$build/bundles" && pwd)/${pair#*:}" >/dev/null
done
# The car drives in a circle, so that the gauges move and the view stays in the same streets. The frames with
# and without the HUD alternate in short rounds, so that a change in what the camera sees, or in the load of a
# shared machine, falls on both alike.
{
  printf 'wait scene MainMenu 60\nclick Canvas/Play\nwait scene Scene_Day 60\npress W\npress D\nframes 60\n'
  for ((i = 0; i < rounds; i++)); do
    printf 'stats %d\nswitch HUD off\nstats %d\nswitch HUD on\n' "$frames" "$frames"
  done
} >"$tmp/drive.script"
out="$("$exe" --data-dir "$tmp/data" --window --script "$tmp/drive.script" 2>/dev/null)"
medians="$(grep '^stats = ' <<<"$out" | sed -E 's/.*median ([0-9.]+) ms.*/\1/')"
# Odd lines are the rounds with the HUD, even lines those without it; each takes the median of its rounds.
middle() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
with="$(awk 'NR % 2 == 1' <<<"$medians" | middle)"
without="$(awk 'NR % 2 == 0' <<<"$medians" | middle)"
echo "$rounds rounds of $frames frames, median of the round medians:"
echo "driving with the HUD:    $with ms"
echo "driving without the HUD: $without ms"
awk -v h="$with" -v n="$without" 'BEGIN { printf "HUD share of the frame:  %.1f %%\n", (h - n) / h * 100 }'
