#!/usr/bin/env bash
# Installs the Debian 12 packages citydrive builds, tests and plays with. Safe to run again: it asks apt only
# when something is missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libsodium-dev libzip-dev zlib1g-dev nlohmann-json3-dev libsimdjson-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev
  ca-certificates
  libbullet-dev librecast-dev
  libsdl2-dev libimgui-dev libgl-dev libgl1-mesa-dri xvfb xauth curl libpng-dev fonts-dejavu-core
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
