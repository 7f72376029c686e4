#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each for a bounded time.
# usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (60 seconds and every target by default)
# Each target's corpus lives in build-fuzz/corpus/<target> and grows from run to run; crashing inputs land in
# build-fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
case "${1:-}" in --help | -h) echo "usage: scripts/fuzz.sh [SECONDS [TARGET...]]"; exit 0 ;; esac
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_bundle_reader fuzz_scene_loader)
case "$seconds" in
  '' | *[!0-9]*)
    echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2
    echo "usage: scripts/fuzz.sh [SECONDS [TARGET...]]" >&2
    exit 2
    ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCITYDRIVE_FUZZ=ON -DCITYDRIVE_SANITIZE=ON -DCITYDRIVE_WERROR=ON \
  -DCITYDRIVE_TESTS=OFF -DCITYDRIVE_BENCH=OFF -DCITYDRIVE_DESKTOP=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" citydrive-pack

# Seeds: small valid inputs the fuzzer starts from, made fresh by our own tools.
seed_fuzz_bundle_reader() {
  local corpus="$1" content
  content="$(mktemp -d)"
  mkdir -p "$content/scenes" "$content/templates"
  printf '{"format":1,"objects":[]}' >"$content/scenes/Tiny.scene"
  printf '{"format":1,"name":"Box"}' >"$content/templates/Box.template"
  "$build/tools/pack/citydrive-pack" --kind scene --out "$corpus/seed-scene" "$content" >/dev/null
  rm -rf "$content"/*
  "$build/tools/pack/citydrive-pack" --kind shaders --out "$corpus/seed-empty" "$content" >/dev/null
  rm -rf "$content"
}

seed_fuzz_scene_loader() {
  local corpus="$1"
  printf '{"format":1,"objects":[{"name":"A","tag":"Player","position":[1,2,3],"components":[{"type":"Probe","count":3,"target":"A/B","points":[[0,0,0]]},{"type":"Button","rect":[0,0,10,10],"onClick":[{"target":"A","component":"Probe","method":"Bump"}]}],"children":[{"name":"B","active":false}]}]}' >"$corpus/seed-scene"
  printf '{"format":1,"root":{"name":"Car","components":[{"type":"BoxCollider","isTrigger":true,"size":[1,2,3]}]}}' >"$corpus/seed-template"
  # Objects nested past the loaders' limit, so the fuzzer starts beside the nesting checks.
  local levels=300 open='' close='' i
  for ((i = 0; i < levels; i++)); do open+='{"name":"L","children":['; close+=']}'; done
  printf '{"format":1,"objects":[%s%s]}' "$open" "$close" >"$corpus/seed-deep-scene"
  printf '{"format":1,"root":%s%s}' "$open" "$close" >"$corpus/seed-deep-template"
}

mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  if declare -F "seed_$target" >/dev/null; then "seed_$target" "$corpus"; fi
  echo "== $target for ${seconds}s"
  # Inputs up to 64 KiB: room for trees deeper than the nesting limit, which the default length cannot hold.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -max_len=65536 \
    -artifact_prefix="$build/artifacts/$target-" "$corpus"
done
