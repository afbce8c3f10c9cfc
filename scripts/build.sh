#!/usr/bin/env bash
# Configures and builds into build/ (or build-asan/ with --sanitize); --werror makes compiler
# warnings errors (kept in the build folder's cache). Installs what is missing first. The
# configure output is shown only when it fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
dir="$root/build"
extra=()
for arg in "$@"; do
  case "$arg" in
    --sanitize)
      dir="$root/build-asan"
      extra+=(-DSLEDGE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
      ;;
    --werror) extra+=(-DSLEDGE_WERROR=ON) ;;
    *)
      echo "build.sh: unknown option $arg (--sanitize, --werror)" >&2
      exit 2
      ;;
  esac
done
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  echo "build.sh: configure failed" >&2
  exit 1
fi
ninja -C "$dir"
