#!/usr/bin/env bash
# make-waveforms.sh -- renders, in GTKWave on a private Xvfb server, the
# dumps (--vcd) of two example circuits:
#   docs/1-bit-ALU-waves.png      the one-bit ALU's test script
#                                 (circuits/1-bit-ALU.test)
#   docs/4-bit-counter-waves.png  the 4-bit counter's run, count as one vector
# Needs Xvfb, xdotool, GTKWave and ImageMagick's import; run it from anywhere.
set -eu
source "$(dirname "$0")/private-display.sh"

# show NAME TCL: NAME.vcd in GTKWave with the script TCL, then a picture of
# the window as docs/NAME-waves.png.
show() {
    local name=$1
    printf '%s\n' "$2" 'gtkwave::/Time/Zoom/Zoom_Full' >"$work/show.tcl"
    (cd "$work" && gtkwave -S show.tcl "$name.vcd" >/dev/null 2>&1) &  # the title names the dump alone
    local viewer=$!
    local wid
    wid=$(xdotool search --sync --onlyvisible --name "^GTKWave.*$name" | head -n 1)
    sleep 2
    import -window "$wid" "$root/docs/$name-waves.png"
    kill $viewer
    echo "wrote docs/$name-waves.png"
}

(cd "$work" && "$root/build/circuits/1-bit-ALU" -X --test="$root/circuits/1-bit-ALU.test" \
    --vcd=1-bit-ALU.vcd >/dev/null 2>&1)
# The switches, the select bits (y is s[1], x is s[0]), the adder's sum (in
# the adder's box, in the ALU's box) and the two results, zoomed to the
# whole run.
top=_1_bit_ALU
signals=""
for wire in a b c y x One_Bit_ALU.Full_Adder.Out_Sum One_Bit_ALU.z One_Bit_ALU.c_out; do
    signals="$signals \"$top.$wire\\[0\\]\""
done
show 1-bit-ALU "gtkwave::addSignalsFromList [list $signals]"

(cd "$work" && "$root/build/circuits/4-bit-counter" -X --vcd=4-bit-counter.vcd >/dev/null 2>&1)
# The clock, the clear and the count, shown in decimal.
top=_4_bit_counter
show 4-bit-counter "gtkwave::addSignalsFromList [list $top.clk\\[0\\] $top.clearN\\[0\\]]
gtkwave::addSignalsFromList [list $top.count]
gtkwave::highlightSignalsFromList [list $top.count]
gtkwave::/Edit/Data_Format/Decimal
gtkwave::/Edit/UnHighlight_All"
