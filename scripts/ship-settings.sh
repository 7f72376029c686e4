#!/usr/bin/env bash
# Writes the operator settings a build ships with into an embedded cloud database, with the operator's tool:
# the file:// addresses of the build's four content bundles (each with a digest, so that a rebuilt bundle
# counts as new and the next start downloads it), and, where the operator has not set them yet, the website
# address and the update notice switch.
# Usage: scripts/ship-settings.sh BUILD_DIR CLOUD_DIR   (CLOUD_DIR is made when missing)
set -euo pipefail
usage() { echo "usage: scripts/ship-settings.sh BUILD_DIR CLOUD_DIR"; }
fail() { echo "ship-settings.sh: $1" >&2; exit "${2:-1}"; }
case "${1:-}" in --help | -h) usage; exit 0 ;; esac
[ $# -eq 2 ] || { usage >&2; exit 2; }
build="$1"
cloud_dir="$2"
admin="$build/tools/admin/citydrive-admin"
[ -x "$admin" ] || fail "no $admin; build first"
[ -d "$build/bundles" ] || fail "no $build/bundles; build first"
[ ! -e "$cloud_dir" ] || [ -d "$cloud_dir" ] || fail "$cloud_dir is not a directory" 2

website="https://citydrive.example/"
update_notice=false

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

mkdir -p "$cloud_dir"
bundles="$(cd "$build/bundles" && pwd)"
for pair in builtInDataURL:builtInDataBundle sceneBundleURL:sceneBundle shadersBundleURL:shadersBundlePath \
  vehiclesBundleURL:vehiclesBundlePath; do
  file="$bundles/${pair#*:}"
  [ -f "$file" ] || fail "no $file; build first"
  # The game treats a bundle's address as its version: the digest in the fragment changes it whenever the
  # build changed the bundle.
  digest="$(sha256sum "$file" | cut -c1-16)"
  "$admin" --cloud-dir "$cloud_dir" set "${pair%%:*}" "$(file_url "$file")#$digest"
done
if ! "$admin" --cloud-dir "$cloud_dir" get websiteURL >/dev/null 2>&1; then
  "$admin" --cloud-dir "$cloud_dir" set websiteURL "$website"
fi
if ! "$admin" --cloud-dir "$cloud_dir" get updateNotification >/dev/null 2>&1; then
  "$admin" --cloud-dir "$cloud_dir" set-bool updateNotification "$update_notice"
fi
