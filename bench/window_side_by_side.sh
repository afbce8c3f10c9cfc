#!/usr/bin/env bash
# The windowed frame rate beside Extreme Tux Racer, the two in turn under the same load:
# ROUNDS rounds (default 3) of a bot ride of lvl_01 (--max-fps 0 --frame-stats) and a practice
# ride of Bunny Hill without steering, each in the 1280x720 screen of its own Xvfb. Mesa's HUD
# counts both games' frames the same way (fps every 0.5 s, the first 2 s left out). Needs
# xvfb, xdotool and extremetuxracer (apt); the Tux Racer options file gets [framerate] 0 and
# full screen. Prints one line a round: medians, their ratio, peak memory and the load.
set -euo pipefail
display_default=:86
source "$(dirname "$0")/window_setup.sh"
mkdir -p "$HOME/.etr"
printf '[fullscreen] 1\n[res_type] 0\n[framerate] 0\n[music_volume] 0\n[sound_volume] 0\n' \
  >"$HOME/.etr/options.txt"
export DISPLAY="$display" ALSOFT_DRIVERS=null GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false \
  GALLIUM_HUD_PERIOD=0.5
median() { sort -g "$1" | tail -n +5 | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
for r in $(seq "$rounds"); do
  mkdir -p "$work/g$r" "$work/e$r" "$work/data$r"
  GALLIUM_HUD_DUMP_DIR="$work/g$r" "$game" --scene lvl_01 --lvl 01000 --mode 0 --difficulty 1 \
    --autoplay --width 1280 --height 720 --max-fps 0 --frame-stats --seconds 60 --seed 1 \
    --data-dir "$work/data$r" 2>/dev/null | grep -o '"fps": [0-9.]*\|"peak_rss_mib": [0-9.]*' |
    tr '\n' ' ' >"$work/g$r/stats"
  load_game="$(cut -d' ' -f1 /proc/loadavg)"
  (cd "$work" && GALLIUM_HUD_DUMP_DIR="$work/e$r" exec /usr/games/etr >/dev/null 2>&1) &
  etr=$!
  # Splash, main menu "Practice", the course screen's "Race!" button.
  sleep 5; xdotool key Return; sleep 2; xdotool key Down; sleep 0.5; xdotool key Return; sleep 2
  xdotool mousemove 777 631 click 1; sleep 1; xdotool mousemove 1279 0
  sleep 60
  etr_rss="$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$etr/status")"
  kill "$etr"
  wait "$etr" 2>/dev/null || true
  g="$(median "$work/g$r/fps")" e="$(median "$work/e$r/fps")"
  echo "round $r: sledge $g fps, Extreme Tux Racer $e fps, ratio $(awk "BEGIN {printf \"%.2f\", $g / $e}");" \
    "sledge's own count: $(cat "$work/g$r/stats"); Tux Racer peak $etr_rss MiB;" \
    "load $load_game / $(cut -d' ' -f1 /proc/loadavg)"
done
