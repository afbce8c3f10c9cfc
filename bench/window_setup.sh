# Sourced by the window benchmarks: the game to run (GAME), the rounds (ROUNDS, default 3), a
# work folder and a 1280x720 Xvfb screen on DISPLAY_NUMBER (the caller's display_default when
# unset), both gone when the script exits.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${GAME:-$root/build/app/sledge/sledge}"
rounds="${ROUNDS:-3}"
display="${DISPLAY_NUMBER:-$display_default}"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 2
