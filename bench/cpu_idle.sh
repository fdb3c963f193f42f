#!/bin/sh
# SPDX-License-Identifier: MIT
# CPU of the windowed game idling on the selection screen at the default scale (2x) under Xvfb:
# the CPU time of all its threads over SECONDS, after 15 s for the logos and the intro.
#   bench/cpu_idle.sh [KORVANE] [SECONDS]
# Runs on an X server of its own (scripts/with-xvfb) unless DISPLAY names one; sound goes to
# SDL's dummy driver, and the game keeps its one-copy lock in a folder of its own.
# SCREEN=game idles on a two-player game's screen instead, SCREEN=easy on an Easy game's (a still
# screen, waiting for the first mark): xdotool clicks the mode's button and "Start" after the
# intro, and the measure starts 3 s later.
# FLOOR=PROGRAM (bench/floors/bare_window of a build) runs the floor beside the game over the
# same seconds: a bare SDL window changing FLOOR_ROWS rows a step (100 on the selection screen,
# 0 on the game's).
set -eu
korvane=${1:-build/korvane}
seconds=${2:-30}
# Without a display, the script runs again on an X server of its own.
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/with-xvfb" 1024x768x24 "$0" "$@"
fi
settings=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$runtime "$korvane" --scale 2 --settings "$settings" &
game=$!
floor=
finish() {
  kill "$game" 2>/dev/null && wait "$game" 2>/dev/null || true
  if [ -n "$floor" ]; then
    kill "$floor" 2>/dev/null || true
    wait "$floorServer" 2>/dev/null || true
  fi
  rm -rf "$settings" "$runtime"
}
trap finish EXIT
sleep 15
if ! kill -0 "$game" 2>/dev/null; then
  echo "cpu_idle.sh: $korvane: the game ended before the measure" >&2
  exit 1
fi
rows=100
case ${SCREEN:-selection} in
  game) mode=47 ;;  # the two-player button at (23, 240) in frame pixels, at the scale of 2
  easy) mode=167 ;; # Easy at (83, 240)
  *) mode= ;;
esac
if [ -n "$mode" ]; then
  rows=0
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" | head -n 1)
  if [ -z "$window" ]; then
    echo "cpu_idle.sh: $korvane: no window of the game shows" >&2
    exit 1
  fi
  # Then "Start" at (120, 285).
  xdotool mousemove --window "$window" "$mode" 481 click 1
  sleep 1
  xdotool mousemove --window "$window" 241 571 click 1
  sleep 3
fi
if [ -n "${FLOOR:-}" ]; then
  # On an X server of its own: a window mapped beside the game's would take its focus.
  SDL_AUDIODRIVER=dummy "$(dirname "$0")/../scripts/with-xvfb" 1024x768x24 \
    sh -c 'echo $$ >"$1"; exec "$2" "$3"' floor "$settings/floor.pid" "$FLOOR" \
    "${FLOOR_ROWS:-$rows}" &
  floorServer=$!
  sleep 3
  floor=$(cat "$settings/floor.pid")
fi
# CPU time in ns of every thread of the process (the scheduler's count, /proc/PID/task/*/schedstat),
# finer than utime + stime's ticks of 1/100 s: a quiet window uses a few of those a second.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f", ns}'; }
before=$(cpu_ns "$game")
[ -z "$floor" ] || floorBefore=$(cpu_ns "$floor")
sleep "$seconds"
after=$(cpu_ns "$game")
report() {
  echo "$1 $2 $seconds" | awk '{printf "%.3f%% of one core (%.1f ms of CPU in %d s)", ($2 - $1) / 1e7 / $3, ($2 - $1) / 1e6, $3}'
}
report "$before" "$after"
if [ -n "$floor" ]; then
  printf '; floor (%s rows a step) ' "${FLOOR_ROWS:-$rows}"
  report "$floorBefore" "$(cpu_ns "$floor")"
fi
echo
