#!/bin/sh
# SPDX-License-Identifier: MIT
# Peak memory (largest resident set) of korvane-pkg packing a folder of SIZE_MB megabytes (in
# two files of random bytes) into a package and extracting it again. Needs about three times
# SIZE_MB of free disk in TMPDIR. A benchmark, not a test: it takes a minute and 6 GB of disk.
#   bench/pkg_memory.sh [KORVANE_PKG] [SIZE_MB]      defaults: build/tools/korvane-pkg 2048
set -eu
pkg=$(realpath "${1:-build/tools/korvane-pkg}")
[ -x "$pkg" ] || { echo "pkg_memory: no korvane-pkg at $pkg" >&2; exit 1; }
size=${2:-2048}
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-pkg-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
half=$((size / 2))
head -c "${half}M" /dev/urandom >"$work/in/first.bin"
head -c "$((size - half))M" /dev/urandom >"$work/in/second.bin"

# Peak resident set in KiB and the seconds taken, from GNU time.
measure() {
  /usr/bin/time -f "%M %e" -o "$work/time" "$@" >/dev/null || { echo "failed: $*"; return; }
  read -r kib seconds <"$work/time"
  echo "$((kib / 1024)) MiB peak, $seconds s"
}
echo "pack    $size MB: $(measure "$pkg" pack "$work/in" -o "$work/Data.pkg")"
rm -rf "$work/in"
echo "extract $size MB: $(measure "$pkg" extract "$work/Data.pkg" "$work/out")"
