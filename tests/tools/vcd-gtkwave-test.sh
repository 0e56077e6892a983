#!/usr/bin/env bash
# vcd-gtkwave-test.sh COUNTER
#
# The 4-bit counter's dump as GTKWave reads it, on a private Xvfb server: a
# script of the viewer's own adds `count` to the wave view and lists its
# changes. count must be one vector that reads 0 when the clear has settled
# (27) and then 1, 2, ... 15, each 17 after a fall of the clock (69 + 78k),
# with the XXX stretches in between. A dump that gave the viewer the wires in
# the wrong order would read 0, 8, 4, C ...
set -u
[ $# -eq 1 ] || { echo "usage: vcd-gtkwave-test.sh COUNTER"; exit 2; }
counter=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=wait-for.sh
. "$here/wait-for.sh"
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 2

if ! "$counter" -X --vcd=count.vcd >counter.out 2>counter.err; then
    echo "FAIL: the counter did not run; its standard error ends:"
    tail -n 20 counter.err
    exit 1
fi

# The server picks a free display number itself and writes it to fd 3.
mark=$(line_mark display)
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>>display >xvfb.log 2>&1 &
xvfb=$!
if ! wait_for_line display "$mark" 10 -E '^[0-9]+$'; then
    echo "FAIL: Xvfb did not start"
    cat xvfb.log
    exit 1
fi
export DISPLAY=:$(tail -n "+$((mark + 1))" display | head -n 1)

cat >read.tcl <<'TCL'
set added [gtkwave::addSignalsFromList [list _4_bit_counter.count]]
set out [open values w]
puts $out $added
puts $out [gtkwave::signalChangeList _4_bit_counter.count -start_time 0 -max 100]
close $out
gtkwave::/File/Quit
TCL
timeout 60 gtkwave -S read.tcl count.vcd >gtkwave.out 2>&1
if [ ! -s values ]; then
    echo "FAIL: GTKWave listed nothing; it said:"
    tail -n 20 gtkwave.out
    exit 1
fi
if [ "$(head -n 1 values)" != 1 ]; then
    echo "FAIL: GTKWave did not find _4_bit_counter.count as one signal"
    exit 1
fi

# The list is "TIME VALUE TIME VALUE ..."; the settled values are one hex
# digit (0x5), the XXX stretches have x or X in them.
sed -n 2p values | tr ' ' '\n' | paste - - |
    awk '$2 ~ /^0x[0-9A-F]$/ && length($1) < 15 { print $1, $2 }' >settled
{
    echo "27 0x0"
    for k in $(seq 1 15); do printf '%d 0x%X\n' $((69 + 78 * (k - 1) + 17)) "$k"; done
} >expected
# GTKWave closes its list with a value at the end of its time range (a time
# of 19 digits), which is no change of the dump.
if ! cmp -s expected settled; then
    echo "FAIL: GTKWave reads count otherwise (expected, then what it read):"
    diff expected settled | sed 's/^/  /'
    exit 1
fi
echo "GTKWave reads count as 0, 1, 2, ... F at $(head -n 1 expected | cut -d' ' -f1), \
$(sed -n 2p expected | cut -d' ' -f1), ... $(tail -n 1 expected | cut -d' ' -f1)"
