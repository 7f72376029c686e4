#!/usr/bin/env bash
# Builds citydrive and starts the game: a window when a display is present, headless otherwise.
# Usage: scripts/play.sh [citydrive options...]   (see: scripts/play.sh --help)
#
# The build goes into build-play (Release). Before the game starts, scripts/ship-settings.sh writes the
# operator settings this build ships with (its bundles' file:// addresses, the website address, the update
# notice switch) into the embedded cloud database this run uses, so that the start-up screen downloads the
# bundles (with its progress bar) on a first start and finds them current later on.
# CITYDRIVE_WERROR=ON makes compiler warnings errors, as CI builds this path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-play"
fail() {
  echo "play.sh: $1" >&2
  [ "${2:-1}" != 2 ] || echo "usage: scripts/play.sh [citydrive options...]   (see: scripts/play.sh --help)" >&2
  exit "${2:-1}"
}

# The directories citydrive will use: --data-dir and --cloud-dir as given, else its defaults. They are checked
# here, before anything is installed, built or written.
data_dir=""
cloud_dir=""
help=false
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  a="${args[i]}"
  case "$a" in
    --data-dir | --cloud-dir)
      v="${args[i + 1]:-}"
      case "$v" in "" | -*) fail "$a needs a directory" 2 ;; esac
      i=$((i + 1))
      ;;
    --data-dir=* | --cloud-dir=*)
      v="${a#*=}"
      a="${a%%=*}"
      [ -n "$v" ] || fail "$a needs a directory" 2
      ;;
    --help | -h) help=true; continue ;;
    *) continue ;;
  esac
  [ ! -e "$v" ] || [ -d "$v" ] || fail "$a: $v is not a directory" 2
  if [ "$a" = --data-dir ]; then data_dir="$v"; else cloud_dir="$v"; fi
done
if [ -z "$data_dir" ]; then
  if [ -n "${XDG_DATA_HOME:-}" ]; then
    data_dir="$XDG_DATA_HOME/citydrive"
  elif [ -n "${HOME:-}" ]; then
    data_dir="$HOME/.local/share/citydrive"
  else
    data_dir="citydrive-data"
  fi
fi
[ -n "$cloud_dir" ] || cloud_dir="$data_dir/cloud"

# Building talks on stderr, so that stdout carries only what the game prints (its --help, a script's lines).
bash "$root/scripts/deps.sh" >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCITYDRIVE_TESTS=OFF -DCITYDRIVE_BENCH=OFF \
  -DCITYDRIVE_WERROR="${CITYDRIVE_WERROR:-OFF}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" >&2

# citydrive checks the whole command line, --help or not, before the settings are written.
"$build/citydrive" --help "$@" >/dev/null || exit $?
if $help; then
  echo "usage: scripts/play.sh [options]   builds the game into build-play and starts it with these options:"
else
  bash "$root/scripts/ship-settings.sh" "$build" "$cloud_dir"
fi
exec "$build/citydrive" "$@"
