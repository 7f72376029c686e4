#!/usr/bin/env bash
# Builds citydrive (warnings are errors) and runs its whole test suite.
# Usage: scripts/test.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { echo "usage: scripts/test.sh [BUILD_DIR] [extra cmake options...]"; }
case "${1:-}" in
  --help | -h) usage; exit 0 ;;
  -*) echo "test.sh: the first argument is the build directory, not '$1'" >&2; usage >&2; exit 2 ;;
esac
build="${1:-$root/build}"
shift || true
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCITYDRIVE_WERROR=ON "$@"
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
