#!/bin/sh
# SPDX-License-Identifier: MIT
# CPU of the windowed game idling on the selection screen at the default scale (2x) under Xvfb:
# utime + stime of the process from /proc over SECONDS, after 15 s for the logos and the intro.
#   bench/cpu_idle.sh [KORVANE] [SECONDS]
# Runs on an X server of its own (scripts/with-xvfb) unless DISPLAY names one; sound goes to
# SDL's dummy driver.
# SCREEN=game idles on a two-player game's screen instead: xdotool clicks its mode button and
# "Start" after the intro, and the measure starts 3 s later.
set -eu
korvane=${1:-build/korvane}
seconds=${2:-30}
# Without a display, the script runs again on an X server of its own.
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/with-xvfb" 1024x768x24 "$0" "$@"
fi
settings=$(mktemp -d)
SDL_AUDIODRIVER=dummy "$korvane" --scale 2 --settings "$settings" &
game=$!
finish() {
  kill "$game" 2>/dev/null && wait "$game" 2>/dev/null || true
  rm -rf "$settings"
}
trap finish EXIT
sleep 15
if ! kill -0 "$game" 2>/dev/null; then
  echo "cpu_idle.sh: $korvane: the game ended before the measure" >&2
  exit 1
fi
if [ "${SCREEN:-selection}" = game ]; then
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
  if [ -z "$window" ]; then
    echo "cpu_idle.sh: $korvane: no window of the game shows" >&2
    exit 1
  fi
  # Frame pixels at the scale of 2: the two-player button (23, 240), then "Start" (120, 285).
  xdotool mousemove --window "$window" 47 481 click 1
  sleep 1
  xdotool mousemove --window "$window" 241 571 click 1
  sleep 3
fi
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
echo "$before $after $(getconf CLK_TCK) $seconds" |
  awk '{printf "%.2f%% of one core (%d ticks of 1/%d s in %d s)\n", ($2 - $1) * 100 / $3 / $4, $2 - $1, $3, $4}'
