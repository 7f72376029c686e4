#!/usr/bin/env bash
# Builds citydrive and starts the game: a window when a display is present, headless otherwise.
# Usage: scripts/play.sh [citydrive options...]   (see: scripts/play.sh --help)
#
# The build packs the four content bundles into build-play/bundles. Before the game starts, their file://
# addresses are written into the root settings of the embedded cloud database that this run uses, so that the
# start-up screen downloads them (with its progress bar) on a first start and finds them current later on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-play"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCITYDRIVE_TESTS=OFF -DCITYDRIVE_BENCH=OFF \
  >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# The same directories citydrive will use: --data-dir and --cloud-dir as given, else its defaults.
data_dir=""
cloud_dir=""
help=false
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    --data-dir) data_dir="${args[i + 1]:-}" ;;
    --cloud-dir) cloud_dir="${args[i + 1]:-}" ;;
    --help | -h) help=true ;;
  esac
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

# A file:// address for an absolute path, with every byte outside the unreserved set percent-encoded.
file_url() {
  local path="$1" out="" c i
  local LC_ALL=C
  for ((i = 0; i < ${#path}; i++)); do
    c="${path:i:1}"
    case "$c" in
      [A-Za-z0-9/._~-]) out+="$c" ;;
      *) out+="$(printf '%%%02X' "'$c")" ;;
    esac
  done
  printf 'file://%s' "$out"
}

if ! $help; then
  mkdir -p "$cloud_dir"
  bundles="$(cd "$build/bundles" && pwd)"
  admin="$build/tools/admin/citydrive-admin"
  for pair in builtInDataURL:builtInDataBundle sceneBundleURL:sceneBundle shadersBundleURL:shadersBundlePath \
    vehiclesBundleURL:vehiclesBundlePath; do
    # The game treats a bundle's address as its version: the digest in the fragment changes it whenever the
    # build changed the bundle, so that the next start downloads the new one.
    file="$bundles/${pair#*:}"
    digest="$(sha256sum "$file" | cut -c1-16)"
    "$admin" --cloud-dir "$cloud_dir" set "${pair%%:*}" "$(file_url "$file")#$digest" >/dev/null
  done
fi
exec "$build/citydrive" "$@"
