#!/usr/bin/env bash
# Checks the layout of our C++ sources against .clang-format, or rewrites them to it.
# Usage: scripts/format.sh --check | --fix
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { echo "usage: scripts/format.sh --check | --fix"; }
case "${1:-}" in
  --check | --fix) mode="$1" ;;
  --help | -h) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac
cd "$root"
command -v clang-format >/dev/null || { echo "format.sh: clang-format is not installed" >&2; exit 2; }
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
  'bench/*.cpp' 'bench/*.h')
if [ "$mode" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i
  exit 0
fi
# One line per file that differs, so that the CI log says where to look.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" | xargs -0 -n 20 -P "$(nproc)" sh -c \
  'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' format.sh | sort)
for f in "${unformatted[@]}"; do echo "format.sh: $f is not laid out as .clang-format says"; done
if [ "${#unformatted[@]}" -gt 0 ]; then
  echo "format.sh: ${#unformatted[@]} file(s) to reformat; run scripts/format.sh --fix" >&2
  exit 1
fi
echo "format.sh: all ${#files[@]} files are laid out as .clang-format says"
