#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the C++ sources of src/, tools/, bench/ and tests/ that
# BUILD_DIR compiles, in parallel, and fails when it finds anything. The build directory must have been
# configured (it writes the compile_commands.json that clang-tidy reads) and built (the generated headers).
# Usage: scripts/tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { echo "usage: scripts/tidy.sh BUILD_DIR [JOBS]"; }
case "${1:-}" in
  --help | -h) usage; exit 0 ;;
  "" | -*) usage >&2; exit 2 ;;
esac
build="$(cd "$1" && pwd)"
jobs="${2:-$(nproc)}"
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: $build has no compile_commands.json" >&2; exit 2; }
command -v clang-tidy >/dev/null || { echo "tidy.sh: clang-tidy is not installed" >&2; exit 2; }
# Our own sources only: the window's third-party backends are built from files outside the tree.
mapfile -t files < <(grep -o '"file": *"[^"]*"' "$build/compile_commands.json" | sed 's/^"file": *"//; s/"$//' |
  grep -E "^$root/(src|tools|bench|tests)/" | sort -u)
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
start=$(date +%s)
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" clang-tidy -p "$build" --quiet >"$log" 2>/dev/null || status=$?
# Each finding once, though a header's is reported for every file that includes it.
grep -E '^/.*: (warning|error): ' "$log" | sort -u || true
echo "tidy.sh: ${#files[@]} files in $(($(date +%s) - start)) s"
if [ "$status" -ne 0 ]; then
  echo "tidy.sh: clang-tidy found faults (above); fix them, or suppress one with NOLINT(check) and the reason" >&2
  exit 1
fi
