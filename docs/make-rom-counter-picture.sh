#!/usr/bin/env bash
# make-rom-counter-picture.sh [PROGRAM [PICTURE]] -- draws the course's ROM
# counter (examples/course/rom-counter.cc) as its window shows it when the
# word at address 2, 4, the third digit of pi, has just settled on the
# display: docs/rom-counter.svg, written by the program itself with --svg,
# no display needed. -T 180 ends the run at its first time past 180, 181,
# when that word arrives; the clock is ZERO then, between two changes, and
# the power-on ONE. Run it from anywhere.
#
# PROGRAM is the circuit already built; without it the circuit is built here
# with bin/tessarel-build. PICTURE is where to write (docs/rom-counter.svg
# unless given). The test docs.pictures draws it once more and
# compares, so the README's picture cannot go stale.
set -eu
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
picture=${2:-$root/docs/rom-counter.svg}
case $picture in /*) ;; *) picture=$PWD/$picture ;; esac
if [ $# -ge 1 ]; then
    program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    "$root/bin/tessarel-build" -o "$work/rom-counter" "$root/examples/course/rom-counter.cc"
    program=$work/rom-counter
fi
# The ROM reads pi-digits.hex from the folder it runs in.
cd "$root/examples/course"
"$program" -X -T 180 --svg="$picture" >/dev/null 2>&1
echo "wrote $picture"
