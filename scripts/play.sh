#!/usr/bin/env bash
# Builds citydrive and starts the game: a window when a display is present, headless otherwise.
# Usage: scripts/play.sh [citydrive options...]   (see: scripts/play.sh --help)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-play"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCITYDRIVE_TESTS=OFF -DCITYDRIVE_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
exec "$build/citydrive" "$@"
