#!/usr/bin/env bash
# The whole process of a headless bot run of lvl_01 (part 0, difficulty 1), start to exit, each
# run on a fresh data folder (a new player: the database is made too): RUNS runs (default 10)
# under `perf stat`, then the same for the start-up alone (--frames 1), with the machine's load
# beside them. With strace installed, also the syncs of one run (database, backup, close).
# Usage: bench/headless_process.sh [GAME] (default build/app/sledge/sledge). Needs linux-perf.
set -euo pipefail
game="${1:-build/app/sledge/sledge}"
runs="${RUNS:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ride=(--scene lvl_01 --lvl 01000 --mode 0 --difficulty 1 --headless --autoplay --json)
measure() {  # label, extra arguments
  local label="$1"
  shift
  echo "$label (load $(cut -d' ' -f1-3 /proc/loadavg)):"
  perf stat -r "$runs" -- bash -c 'd=$(mktemp -d "$0/run.XXXX"); "$1" --data-dir "$d" "${@:2}" \
    >/dev/null 2>&1; rm -rf "$d"' "$work" "$game" "${ride[@]}" "$@" 2>&1 |
    grep -E "task-clock|elapsed" | sed 's/^ */  /'
}
measure "whole run"
measure "start-up (--frames 1)" --frames 1
if command -v strace >/dev/null; then
  mkdir "$work/syncs"
  strace -f -c -e trace=fsync,fdatasync -o "$work/syncs.txt" "$game" --data-dir "$work/syncs" \
    "${ride[@]}" >/dev/null 2>&1
  echo "syncs of one run: $(awk '$NF ~ /sync/ {n += $4} END {print n + 0}' "$work/syncs.txt")"
fi
