#!/usr/bin/env bash
# The play command as a player runs it, without a display, on a fresh data directory. scripts/play.sh builds
# the game the way it does for a player, writes the shipped settings and plays
# tests/play/menu_and_quit.script, which opens the menu and quits; then a plain start must find no display,
# say so and run headless. Fails when a run fails, or says anything that is not the game's own or at warning
# or error level.
# Usage: scripts/play-test.sh   (CI sets CITYDRIVE_WERROR=ON)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
case "${1:-}" in
  --help | -h) echo "usage: scripts/play-test.sh"; exit 0 ;;
  "") ;;
  *) echo "play-test.sh: takes no arguments" >&2; echo "usage: scripts/play-test.sh" >&2; exit 2 ;;
esac
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
: >"$tmp/out"

fail() {
  echo "play-test.sh: $1" >&2
  echo "--- stdout" >&2; cat "$tmp/out" >&2
  echo "--- stderr (last 40 lines)" >&2; tail -n 40 "$tmp/err" >&2
  exit 1
}
# Runs the play command without a display; what the build says on stderr is left out of the game's lines.
play() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY bash "$root/scripts/play.sh" "$@" >"$tmp/out" 2>"$tmp/all" || status=$?
  grep -Ev '^(\[[0-9]+/[0-9]+\] |ninja: )' "$tmp/all" >"$tmp/err" || true
  [ "$status" -eq 0 ] || fail "scripts/play.sh $* exited with $status"
  if grep -Ev '^(\[info\] |citydrive: )' "$tmp/err" >"$tmp/noise"; then
    fail "the start was not quiet: $(head -n 1 "$tmp/noise")"
  fi
}

# The build first, so that the runs below print only what the game says.
bash "$root/scripts/play.sh" --help >/dev/null 2>"$tmp/err" || fail "the play build failed"

# A command line the game refuses writes nothing, not even the shipped settings.
status=0
bash "$root/scripts/play.sh" --data-dir "$tmp/refused" --no-such-option >"$tmp/out" 2>"$tmp/err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option gave exit code $status, not 2"
grep -q "unknown option '--no-such-option'" "$tmp/err" || fail "an unknown option was not named"
[ ! -e "$tmp/refused" ] || fail "a refused command line wrote $tmp/refused"

play --data-dir "$tmp/data" --script "$root/tests/play/menu_and_quit.script"
[ "$(cat "$tmp/out")" = "scene = MainMenu" ] || fail "the run did not reach the menu"
[ -f "$tmp/data/prefs" ] || fail "the quit saved no preferences"

play --data-dir "$tmp/data" --frames 30
grep -qx "citydrive: no display found; running headless" "$tmp/err" \
  || fail "a start without a display did not say it runs headless"
echo "play-test.sh: the play command reached the menu and quit cleanly, and ran headless without a display"
