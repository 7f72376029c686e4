#!/usr/bin/env bash
# The play command as a player runs it, headless on a fresh data directory: scripts/play.sh builds the game the
# way it does for a player, writes the shipped settings and plays tests/play/menu_and_quit.script, which opens
# the menu and quits. Fails when the run fails, says anything at warning or error level, or prints other lines.
# Usage: scripts/play-test.sh   (CI sets CITYDRIVE_WERROR=ON)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
case "${1:-}" in
  --help | -h) echo "usage: scripts/play-test.sh"; exit 0 ;;
  "") ;;
  *) echo "play-test.sh: takes no arguments" >&2; exit 2 ;;
esac
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

status=0
env -u DISPLAY -u WAYLAND_DISPLAY bash "$root/scripts/play.sh" --data-dir "$tmp/data" \
  --script "$root/tests/play/menu_and_quit.script" >"$tmp/out" 2>"$tmp/err" || status=$?
fail() {
  echo "play-test.sh: $1" >&2
  echo "--- stdout" >&2; cat "$tmp/out" >&2
  echo "--- stderr (last 40 lines)" >&2; tail -n 40 "$tmp/err" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "the play command exited with $status"
[ "$(cat "$tmp/out")" = "scene = MainMenu" ] || fail "the run did not reach the menu"
if grep -E '^\[(warning|error)\]' "$tmp/err" >"$tmp/noise"; then fail "the start was not quiet: $(head -n 1 "$tmp/noise")"; fi
[ -f "$tmp/data/prefs" ] || fail "the quit saved no preferences"
echo "play-test.sh: the play command reached the menu and quit cleanly"
