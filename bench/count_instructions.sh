#!/bin/sh
# SPDX-License-Identifier: MIT
# Instructions of one frame step on each screen, counted by callgrind over STEPS steps (only
# what runs inside MeasuredFrameSteps: the frame timer's ticks, the audio service, the step and
# its present), so the figure does not depend on the machine or its load.
#   bench/count_instructions.sh [BUILD] [STEPS]
set -eu
build=${1:-build}
steps=${2:-150}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for screen in selection game; do
  valgrind --tool=callgrind --toggle-collect=MeasuredFrameSteps \
    --callgrind-out-file="$out/$screen" "$build/bench/frame_steps" "$screen" "$steps" \
    >/dev/null 2>"$out/$screen.log"
  total=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$out/$screen.log")
  echo "$screen: $total instructions in $steps frame steps, $((total / steps)) per step"
  callgrind_annotate "$out/$screen" 2>/dev/null | sed -n '/file:function/,/^$/p' | sed -n '3,7p' |
    sed 's/ \[.*//; s/^/    /'
done
