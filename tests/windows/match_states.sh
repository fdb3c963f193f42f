#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs every match of bench/matches with the korvane given (a command, such as a Windows build
# under Wine) and writes each match's state lines, less the heap figure, to OUT/NAME.states.
#   match_states.sh OUT DATA files|registry KORVANE [ARG...]
# Each match starts at its own start tick with every mode open, as the timedemo plays it, from
# a settings folder of its own, or (registry, for Windows under Wine) a registry key of its own.
set -eu
out=$1
data=$2
store=$3
shift 3
matches=$(cd "$(dirname "$0")/../../bench/matches" && pwd)
mkdir -p "$out"
for script in "$matches"/*.txt; do
  name=$(basename "$script" .txt)
  tick=$(sed -n 's/^# start-tick: *//p' "$script")
  if [ "$store" = registry ]; then
    settings="Software\\KorvaneTests\\$name"
    "$1" reg add "HKCU\\$settings\\SOFTWARE\\Orrinworks\\Korvane" /v CurrentLevel \
      /t REG_DWORD /d 3 /f >/dev/null
  else
    settings=$out/$name.settings
    rm -rf "$settings"
    mkdir -p "$settings/SOFTWARE/Orrinworks/Korvane"
    echo "dword:00000003" > "$settings/SOFTWARE/Orrinworks/Korvane/CurrentLevel"
  fi
  if ! "$@" --headless --start-tick "${tick:-0}" --data "$data" --settings "$settings" \
      --script "$script" > "$out/$name.out"; then
    echo "match_states: $name: korvane failed" >&2
    exit 1
  fi
  grep '^{' "$out/$name.out" | sed 's/,"heap[A-Za-z]*":[0-9]*//' > "$out/$name.states"
done
