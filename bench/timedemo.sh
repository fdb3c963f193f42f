#!/bin/sh
# SPDX-License-Identifier: MIT
# The timedemo over every full match in bench/matches: each script runs as fast as it goes
# (TIMEDEMO_RUNS times, 3 unless told; the fastest run is shown), and the match must have
# ended as planned: a score of 3, then the selection screen again.
set -eu
korvane=${KORVANE:-@CMAKE_BINARY_DIR@/korvane}
data=${KORVANE_DATA:-@CMAKE_BINARY_DIR@/Data.pkg}
matches=${KORVANE_MATCHES:-@CMAKE_CURRENT_SOURCE_DIR@/matches}
runs=${TIMEDEMO_RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
echo "timedemo: $korvane --headless --timedemo, each match $runs times, the fastest shown"
for script in "$matches"/*.txt; do
  name=$(basename "$script" .txt)
  tick=$(sed -n 's/^# start-tick: *//p' "$script")
  best=""
  run=0
  while [ "$run" -lt "$runs" ]; do
    run=$((run + 1))
    settings=$work/$name-$run
    mkdir -p "$settings/SOFTWARE/Orrinworks/Korvane"
    echo "dword:00000003" > "$settings/SOFTWARE/Orrinworks/Korvane/CurrentLevel"
    out=$work/$name.out
    if ! "$korvane" --headless --timedemo --start-tick "${tick:-0}" --data "$data" \
        --settings "$settings" --script "$script" > "$out"; then
      echo "$name: korvane failed"
      status=1
      break
    fi
    if ! grep -q '"score\(One\|Two\)":3' "$out" ||
        ! grep '^{' "$out" | tail -n 1 | grep -q '"gameState":0,'; then
      echo "$name: the match did not end as planned"
      status=1
      break
    fi
    line=$(grep '^timedemo:' "$out")
    ns=$(echo "$line" | sed 's/.*, \([0-9]*\) ns per frame step.*/\1/')
    if [ -z "$best" ] || [ "$ns" -lt "$(echo "$best" | sed 's/.*, \([0-9]*\) ns per frame step.*/\1/')" ]; then
      best=$line
    fi
  done
  [ -n "$best" ] && printf '%-12s %s\n' "$name" "${best#timedemo: }"
done
exit $status
