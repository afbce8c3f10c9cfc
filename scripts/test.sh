#!/usr/bin/env bash
# Builds and runs every test (labels unit, sim, render, audio, net). Rendering runs offscreen
# and audio on the null device unless the caller chose otherwise. --sanitize uses ASan+UBSan;
# the options go on to build.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
"$root/scripts/build.sh" "$@"
dir="$root/build"
if [[ " $* " == *" --sanitize "* ]]; then
  dir="$root/build-asan"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:${LSAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
