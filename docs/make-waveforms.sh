#!/usr/bin/env bash
# make-waveforms.sh -- renders docs/1-bit-ALU-waves.png: the waveforms of the
# one-bit ALU's test script (circuits/1-bit-ALU.test), dumped with --vcd and
# shown in GTKWave on a private Xvfb server.
# Needs Xvfb, xdotool, GTKWave and ImageMagick's import; run it from anywhere.
set -eu
source "$(dirname "$0")/private-display.sh"

(cd "$work" && "$root/build/circuits/1-bit-ALU" -X --test="$root/circuits/1-bit-ALU.test" \
    --vcd=1-bit-ALU.vcd >/dev/null 2>&1)
# The switches, the select bits (y is s[1], x is s[0]), the adder's sum and
# the two results, zoomed to the whole run.
signals=""
for wire in a b c y x Out_Sum z c_out; do signals="$signals \"1-bit-ALU.$wire\\[0\\]\""; done
cat >"$work/show.tcl" <<TCL
gtkwave::addSignalsFromList [list $signals]
gtkwave::/Time/Zoom/Zoom_Full
TCL
cd "$work"  # so the window's title names the dump without its directory
gtkwave -S show.tcl 1-bit-ALU.vcd >/dev/null 2>&1 &
viewer=$!
wid=$(xdotool search --sync --onlyvisible --name '^GTKWave' | head -n 1)
sleep 2
import -window "$wid" "$root/docs/1-bit-ALU-waves.png"
kill $viewer
echo "wrote docs/1-bit-ALU-waves.png"
