#!/usr/bin/env bash
# Peak resident memory of a bot ride of lvl_01 in a 1280x720 Xvfb window (vsync off,
# --max-fps 0, sound on the null device), ROUNDS rounds (default 3). Prints per round the
# kernel's peak (--frame-stats' peak_rss_mib) and, read from /proc 30 s into the ride, what
# holds the pages: Mesa's LLVM library, other mapped files, the heap and anonymous mappings.
# Needs xvfb (apt).
set -euo pipefail
display_default=:87
source "$(dirname "$0")/window_setup.sh"
export DISPLAY="$display" ALSOFT_DRIVERS=null
split() {  # MiB resident by kind of mapping
  awk '/^[0-9a-f]+-[0-9a-f]+ / {n = NF >= 6 ? $6 : "[anon]"; next}
       /^Rss:/ {k = n ~ /libLLVM/ ? "llvm" : n == "[heap]" ? "heap" : n ~ /^\// ? "files" : "anon";
                s[k] += $2}
       END {printf "llvm %.1f files %.1f heap %.1f anon %.1f", s["llvm"] / 1024,
            s["files"] / 1024, s["heap"] / 1024, s["anon"] / 1024}' "$1"
}
for r in $(seq "$rounds"); do
  mkdir -p "$work/data$r"
  timeout 85 "$game" --scene lvl_01 --lvl 01000 --mode 0 --difficulty 1 --autoplay \
    --max-fps 0 --frame-stats --data-dir "$work/data$r" >"$work/out$r" 2>/dev/null &
  runner=$!
  sleep 30
  game_pid="$(pgrep -P "$runner" || echo "$runner")"
  cp "/proc/$game_pid/smaps" "$work/smaps$r" 2>/dev/null || : >"$work/smaps$r"
  wait "$runner" || true
  peak="$(grep -o '"peak_rss_mib": [0-9.]*' "$work/out$r" | cut -d' ' -f2)"
  echo "round $r: peak ${peak:-?} MiB; at 30 s: $(split "$work/smaps$r")"
done
