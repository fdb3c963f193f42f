#!/bin/sh
# SPDX-License-Identifier: MIT
# Peak heap of a whole headless match, from start to the end of the match, with valgrind's massif.
#   bench/peak_heap.sh [BUILD] [MATCH]     MATCH: two_players, easy, medium or hard (default all)
set -eu
build=${1:-build}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in "$here"/matches/${2:-*}.txt; do
  name=$(basename "$script" .txt)
  tick=$(sed -n 's/^# start-tick: *//p' "$script")
  mkdir -p "$work/$name/SOFTWARE/Orrinworks/Korvane"
  echo "dword:00000003" > "$work/$name/SOFTWARE/Orrinworks/Korvane/CurrentLevel"
  valgrind --tool=massif --massif-out-file="$work/$name.massif" "$build/korvane" --headless \
    --start-tick "$tick" --data "$build/Data.pkg" --settings "$work/$name" --script "$script" \
    >/dev/null 2>&1
  peak=$(sed -n 's/^mem_heap_B=//p' "$work/$name.massif" | sort -n | tail -n 1)
  extra=$(sed -n 's/^mem_heap_extra_B=//p' "$work/$name.massif" | sort -n | tail -n 1)
  echo "$name: peak heap $peak bytes ($(echo "$peak" | awk '{printf "%.2f", $1 / 1048576}') MiB), allocator overhead up to $extra bytes"
done
