#!/usr/bin/env bash
# coverage-test.sh SCENARIO PROGRAM XPROBE [VCD_CHECK]
# Window behaviour beyond display-test.sh: the display keys F3-F6, the
# detail keys, the run keys, the mouse's corner zoom and -z, the switch panes
# of the levels that are not definite, byte-probe panes, the segments of
# the displays, an X error and colours that cannot be allocated. PROGRAM is
# the one-bit ALU, or for some scenarios a golden circuit or another test
# circuit (coverage.cmake says which); a private Xvfb
# server, xdotool and XPROBE as in display-test.sh. The runs that end early
# (a signal, the window destroyed, the server gone) check their dumps with
# VCD_CHECK and their reports against tests/tools/junit.xsd.
#
# Pixels follow from the layout arithmetic (single precision, truncated, as
# display/Layout.cc and display/Window.cc compute them; display-test.sh
# derives the ALU's panes, boxes and lines the same way). On the default
# 1025 x 825 window showing the whole schematic:
#
# THE ALU (grid 7 rows x 3 columns; a cell 5592405 x 2396745 units)
#   switch c at "1a": body (1398101, 599186, 2796202, 1198372), pixels x
#     85..255, y 29..87. Its one output lead runs at y 1198372 (pixel 58)
#     from 4194303 to 4753544 (pixels 256..290); its tab is pixels x
#     290..307, y 53..64. With F5 the wire's name "c[0]" stands on the lead,
#     its baseline at (256, 58), glyphs in rows 48..57.
#   the ALU box at "2b-5b": body left edge x 6990506 (pixel 427), top y
#     4793490 (pixel 235); with F3 its label "One_Bit_ALU" stands on the top
#     edge from x 427, glyphs in rows 225..234.
#   the full adder's box, first of four at "2b-5b.aa" (level 2 only): cell
#     (5592405, 2396745, 2796202, 2396745), body (6291455, 2995931, 1398101,
#     1198372): top edge pixel row 147, x 384..469; point (455, 147).
#     Nothing of levels 1 and 3 reaches that point: at level 3 the full
#     adder's grid has nothing in column c (from x 455) of its first row,
#     and the labels of that row ("Xor" from x 355 and 412) end before 431.
#   the multiplexer at "2b-5b.ab" (level 2 and deeper): top edge (600, 147).
#   probe z at "3c": pane pixels x 811..896, y 279..308, point (853, 294);
#     switch a at "3a": pane x 128..213, same rows, point (170, 294).
#   the time line: baseline at (32, 25), glyphs in rows 15..24 from x 32.
#   Corner zoom from pixel (384, 309) to (640, 515): the view becomes
#     x 16777215 * 384 / 1025 = 6285317 .. 16777215 * 640 / 1025 = 10475529,
#     y 16777215 * 309 / 825 = 6283829 .. 16777215 * 515 / 825 = 10473049
#     (products and quotients in single precision, truncated). The ALU body's
#     left edge, x 6990506, lands on pixel 1025 * 705189 / 4190212 = 172,
#     its right edge 9786708 on 856; it spans rows -293..650. (The
#     sub-window zoom of display-test.sh puts the left edge on 170.)
#
# SWITCH LEVELS (golden circuit switch-levels; grid 3 rows x 2 columns, a
# cell 8388607 x 5592405): each switch's pane is a quarter of its tile,
# (3145728, 2097152 + row * 5592405, 2097151, 1398101): pixels x 192..320
# and y 103..171, 378..446, 653..721 for rows 1, 2, 3. A quarter down the
# pane (rows 120, 395, 670) the falling diagonal passes x 192 + 128 / 4 =
# 224 and the rising one x 320 - 32 = 288; the middle line is drawn at rows
# 137, 412, 687, where (210, row) lies on neither diagonal.
#
# BYTE PROBES (golden circuit byte-probes; grid 2 x 2, a cell 8388607
# square): each pane is (11534335, 3145728 + row * 8388607, 2097151,
# 2097151). ProbeByte at "1b": eight bars a step of 2097151 / 8 = 262143
# apart, each int(262143 * 0.7) = 183500 high: pixel rows 154, 167, 180,
# 193, 206, 219, 232, 244, nine high, x 704..832; inside each (768, row + 4).
# ProbeByteH at "2b": the same steps across: columns 704, 720, 736, 752, 768,
# 784, 800, 816, eleven wide, rows 567..670; inside each (column + 5, 618).
# The first bar shows wire 7.
#
# SEGMENT DISPLAYS (circuit segment-displays; grid 2 x 2, a cell
# trunc(16777215 / 2) = 8388607 square): the hexadecimal display's tile is
# (8388607, 0, 8388607, 8388607) at "1b", the seven-segment display's the
# same one row lower (top 8388607) at "2b". A digit takes the middle 0.4 of
# its tile: ws = hs = trunc(8388607 * 0.4) = 3355442, xs = 8388607 +
# (8388607 - 3355442) / 2 = 10905189, ys = top + 2516582. It is H = 3355442
# high and W = H / 2 = 1677721 wide, a stroke t = H / 8 = 419430 thick;
# its left x0 = xs + (ws - W) / 2 - t = 10905189 + 838860 - 419430 =
# 11324619; an upright stroke is half - t - t / 2 = 1048576 long (half =
# H / 2), the upper ones from ys + t, the lower from ys + half + t / 2.
#   segment  x                         y                            w       h
#   a        x0 + t = 11744049         ys                           W - 2t  t
#   b        x0 + W - t = 12582910     ys + t = ys + 419430         t       1048576
#   c        12582910                  ys + half + t / 2 = + 1887436  t     1048576
#   d        11744049                  ys + H - t = + 2936012       W - 2t  t
#   e        x0 = 11324619             as c                         t       1048576
#   f        11324619                  as b                         t       1048576
#   g        11744049                  ys + half - t / 2 = + 1468006  W - 2t  t
#   point    x0 + W + t / 2 = 13212055  as d                        t       t
# with W - 2t = 838861. In pixels, trunc(1025 * v / 16777215) across and
# trunc(825 * v / 16777215) down (each of x, y, w and h scaled alone):
#   across  11324619 -> 691.9, 11744049 -> 717.5, 12582910 -> 768.8,
#           13212055 -> 807.2; widths 419430 -> 25.6, 838861 -> 51.3
#   down    hexadecimal (ys 2516582): a 123.8, b and f 144.4, g 195.9,
#           c and e 216.6, d and point 268.1; seven-segment (ys 10905189):
#           a 536.3, b and f 556.9, g 608.4, c and e 629.1, d and point
#           680.6; heights 419430 -> 20.6, 1048576 -> 51.6
# so segment a fills x 717..767, y 123..142 (536..555), b x 768..792, y
# 144..194 (556..606), and so on. Their middles, well inside each fill:
#   segment       a    b    c    d    e    f    g    point
#   x             742  780  780  742  703  703  742  819
#   y (hex)       133  169  241  278  241  169  205  278
#   y (seven)     546  581  654  690  654  581  618  690
# The hexadecimal digit's hollow (742, 169) lies right of f (to x 716 with
# its outline) and left of b, below a (to row 143 with its outline) and
# above g: the background. Segment a's outline runs along row 123.
set -u
scenario=$1 program=$2 xprobe=$3 vcdcheck=${4:-}
tools=$(cd "$(dirname "$0")/../tools" && pwd)
hog=""
# shellcheck source=x-session.sh
. "$(dirname "$0")/x-session.sh"
extra_cleanup='[ -n "$hog" ] && kill "$hog" 2>/dev/null'
# shellcheck source=../tools/run-end.sh
. "$tools/run-end.sh"
# shellcheck source=../tools/wait-for.sh
. "$tools/wait-for.sh"

# A pixel that must still have its colour (nothing may have changed it).
still_pixel() {
    local x=$1 y=$2 colour=$3 what=$4 seen
    seen=$(pixel "$x" "$y")
    [ "$seen" = "$colour" ] || fail "$what: pixel ($x, $y) is $seen, expected still $colour"
}

# Is some pixel of a block of rows the given colour? expect_some and
# expect_none wait up to three seconds for yes or for no.
some_pixel_in_rows() {  # y_from y_to x_from x_to colour
    local y
    for ((y = $1; y <= $2; y++)); do some_pixel_in_row "$y" "$3" "$4" "$5" && return 0; done
    return 1
}
expect_some() {  # what y_from y_to x_from x_to colour
    for _ in $(seq 30); do some_pixel_in_rows "$2" "$3" "$4" "$5" "$6" && return 0; sleep 0.1; done
    fail "$1: no $6 pixel in rows $2..$3, x $4..$5"
}
expect_none() {  # what y_from y_to x_from x_to colour
    for _ in $(seq 30); do some_pixel_in_rows "$2" "$3" "$4" "$5" "$6" || return 0; sleep 0.1; done
    fail "$1: a $6 pixel in rows $2..$3, x $4..$5"
}

expect_err() {  # what, then the expected standard error on standard input
    diff -u - "$work/err" >"$work/diff" || { fail "$1: unexpected standard error:"; cat "$work/diff"; }
}

# Waits up to three seconds for a line of standard error past the mark
# taken before the run started.
expect_err_line() {  # mark line what
    wait_for_line "$work/err" "$1" 3 -x -F -- "$2" || fail "$3: no line '$2' on standard error"
}

# The golden clock's run under a script, a dump, a report and a picture:
# its clock is ONE from 24 to 48, so the first expectation holds; the run
# never reaches the second. The run never idles: the window draws the
# clock's probe all the time.
clock_run() {
    printf '30 expect ck ONE\n99999999999 expect ck ONE\n' >"$work/clock.test"
    # The last run's err holds the same PASS line: gone before this run
    # starts, as its standard error is compared whole at the end.
    rm -f "$work/clock.vcd" "$work/clock.xml" "$work/clock.svg" "$work/err"
    local mark
    mark=$(line_mark "$work/err")
    launch --test="$work/clock.test" --vcd="$work/clock.vcd" --report="$work/clock.xml" \
        --svg="$work/clock.svg"
    expect_err_line "$mark" "PASS 30 ck ONE at $work/clock.test:1" "the clock's run"
}
clock_end() {  # what [LINE]: LINE comes between the PASS and the FAIL lines
    expect_err "$1" < <(
        echo "$CLOCK_COUNTS"
        echo "PASS 30 ck ONE at $work/clock.test:1"
        [ -z "${2:-}" ] || echo "$2"
        echo "FAIL 99999999999 ck expected ONE not reached at $work/clock.test:2"
        echo "1 passed, 1 failed"
    )
    check_dump "$1" "$vcdcheck" "$work/clock.vcd"
    check_report "$1" "$work/clock.xml" "$tools/junit.xsd" 2 1 "not reached"
    xmllint --noout "$work/clock.svg" 2>/dev/null || fail "$1: no picture, or not XML"
}

# The ALU's run under a script (a pressed at 100, z ONE at 200), a dump and
# a report, idle once the script is done: it waits on the X connection.
# The expectation moves the run's time to 200, after the press's effects
# have settled, so the dump ends with the final timestamp #200.
alu_run() {
    printf '100 press a\n200 expect z ONE\n' >"$work/alu.test"
    rm -f "$work/alu.vcd" "$work/alu.xml"
    launch --test="$work/alu.test" --vcd="$work/alu.vcd" --report="$work/alu.xml"
    expect_pixel 853 294 "$ONE_COLOUR" "z after the script's a"
    sleep 0.3
}
alu_end() {  # what [LINE]: LINE comes between the PASS line and the count
    expect_err "$1" < <(
        echo "$ALU_COUNTS"
        echo "PASS 200 z ONE at $work/alu.test:2"
        [ -z "${2:-}" ] || echo "$2"
        echo "1 passed, 0 failed"
    )
    check_dump "$1" "$vcdcheck" "$work/alu.vcd"
    [ "$(tail -n 1 "$work/alu.vcd")" = "#200" ] ||
        fail "$1: the dump ends with '$(tail -n 1 "$work/alu.vcd")', not the final timestamp #200"
    check_report "$1" "$work/alu.xml" "$tools/junit.xsd" 1 0
}

ALU_COUNTS='There are 21 components.
There are 19 signals.'
# The golden clock: a Clock and a Probe; the wires Zero, One and ck.
CLOCK_COUNTS='There are 2 components.
There are 3 signals.'

WHITE="#FFFFFF" BLACK="#000000"
ZERO_COLOUR="#F0FFF0" ONE_COLOUR="#008000" XXX_COLOUR="#FF8C00" HIZ_COLOUR="#FFEBCD"
UNINITIALIZED_COLOUR="#FFFFFF"

case $scenario in
drawing-keys)
    # F3 labels, F4 leads and tabs, F5 wire names on the leads, F6 the time
    # line: each turns its part off or on and repaints at once, with the
    # circuit settled and nothing changing. No interconnect lines (-F 2), so
    # none crosses the points.
    start_x
    launch -F 2
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    expect_some "F3 on: the ALU's label" 227 233 428 490 "$BLACK"
    xdotool key F3
    expect_none "F3 off: no label" 227 233 428 490 "$BLACK"
    expect_pixel 427 250 "$BLACK" "F3 off: the ALU box stays"
    xdotool key F3
    expect_some "F3 on again" 227 233 428 490 "$BLACK"
    expect_pixel 270 58 "$BLACK" "F4 on: switch c's output lead"
    expect_pixel 300 53 "$BLACK" "F4 on: the top of its tab"
    xdotool key F4
    expect_pixel 270 58 "$WHITE" "F4 off: no lead"
    expect_pixel 300 53 "$WHITE" "F4 off: no tab"
    expect_pixel 128 58 "$BLACK" "F4 off: switch c's pane stays"
    xdotool key F4
    expect_pixel 270 58 "$BLACK" "F4 on again: the lead"
    expect_none "F5 off at start: no wire name" 49 56 257 279 "$BLACK"
    xdotool key F5
    expect_some "F5 on: c[0] on switch c's lead" 49 56 257 279 "$BLACK"
    xdotool key F5
    expect_none "F5 off again" 49 56 257 279 "$BLACK"
    expect_none "no time line at start" 15 24 32 80 "$BLACK"
    xdotool key F6
    expect_some "F6 on: the time line" 15 24 32 80 "$BLACK"
    xdotool key F6
    expect_none "F6 off: the line is gone at once" 15 24 32 80 "$BLACK"
    xdotool key F10
    expect_exit 0 "F10"
    expect_err "drawing keys" <<<"$ALU_COUNTS"
    ;;
detail)
    # Which boxes show tells the level: 1 the ALU box (427, 250); 2 the
    # full adder's box (455, 147) and the multiplexer (600, 147); 3 (the
    # deepest) the multiplexer but neither box. Return is Control-m, one
    # level more; Control-n one less, never below 1; Control-z the deepest.
    start_x
    launch -F 2
    level_is() {  # level what
        local alu=$WHITE adder=$WHITE mux=$BLACK
        case $1 in
        1) alu=$BLACK mux=$WHITE ;;
        2) adder=$BLACK ;;
        esac
        expect_pixel 427 250 "$alu" "$2: the ALU box at level $1"
        expect_pixel 455 147 "$adder" "$2: the full adder's box at level $1"
        expect_pixel 600 147 "$mux" "$2: the multiplexer at level $1"
    }
    level_is 1 "start"
    xdotool key Return
    level_is 2 "Return"
    xdotool key ctrl+n
    level_is 1 "Control-n from 2"
    xdotool key ctrl+n
    level_is 1 "Control-n at 1"
    xdotool key ctrl+z
    level_is 3 "Control-z from 1"
    xdotool key Return
    level_is 3 "Return at the deepest level"
    xdotool key ctrl+n
    level_is 2 "Control-n from 3"
    xdotool key F10
    expect_exit 0 "F10"
    expect_err "detail keys" <<<"$ALU_COUNTS"
    ;;
run-keys)
    # F1 restarts at time 0: every switch back at its start level, so z
    # (a xor b xor c) is ZERO again. Down halts: a press is taken but not
    # applied until Down resumes. Left twelve times makes every pass wait
    # 2^12 ms, so a second after a press z has not changed; Up gives full
    # speed at once, in the middle of such a wait.
    start_x
    launch
    expect_pixel 853 294 "$ZERO_COLOUR" "z settled"
    xdotool key a
    expect_pixel 853 294 "$ONE_COLOUR" "z after a"
    expect_pixel 170 294 "$BLACK" "switch a at ONE"
    xdotool key F1
    expect_pixel 853 294 "$ZERO_COLOUR" "F1: z from the start levels"
    expect_pixel 170 294 "$WHITE" "F1: switch a back at ZERO"
    xdotool key Down a
    sleep 1
    still_pixel 853 294 "$ZERO_COLOUR" "halted: a pressed, nothing applied"
    xdotool key Down
    expect_pixel 853 294 "$ONE_COLOUR" "Down again: the run resumes with a"
    xdotool key Left Left Left Left Left Left Left Left Left Left Left Left a
    sleep 1
    still_pixel 853 294 "$ONE_COLOUR" "slowed down: a second after a"
    xdotool key Up
    expect_pixel 853 294 "$ZERO_COLOUR" "Up: full speed again"
    xdotool key F10
    expect_exit 0 "F10"
    expect_err "run keys" <<<"$ALU_COUNTS"
    ;;
corner-zoom)
    # After F9 (windowing mode 0) the left button marks a corner, the right
    # one zooms to the rectangle up to the pointer, the middle one shows the
    # whole schematic; the wheel zooms about the pointer. -z zooms to the
    # same rectangle at the start.
    start_x
    launch -F 2
    xdotool key F9
    expect_pixel 172 600 "$WHITE" "before the zoom"
    xdotool mousemove --window "$wid" 384 309 click 1
    xdotool mousemove --window "$wid" 640 515 click 3
    expect_pixel 172 600 "$BLACK" "zoomed: the ALU box's left edge"
    expect_pixel 856 600 "$BLACK" "zoomed: the ALU box's right edge"
    expect_pixel 170 600 "$WHITE" "zoomed to the marked rectangle, not the sub-window"
    xdotool click 2
    expect_pixel 427 250 "$BLACK" "middle button: the whole schematic"
    expect_pixel 172 600 "$WHITE" "middle button: no zoom"
    # The wheel zooms about the pointer, to 0.8 of the view a notch. With
    # switch a ONE (a solid box, x 128..213, rows 279..308) and the pointer
    # on z's pane at (853, 294), the box lands on x 853 + (128 - 853) / 0.8
    # = -53 .. 853 + (213 - 853) / 0.8 = 53, rows 275..311, and z's pane
    # stays under the pointer; a notch down zooms back out.
    xdotool key a
    expect_pixel 170 294 "$BLACK" "switch a at ONE"
    expect_pixel 20 294 "$WHITE" "left of switch a, before the wheel"
    xdotool mousemove --window "$wid" 853 294 click 4
    expect_pixel 20 294 "$BLACK" "wheel up: switch a's box under (20, 294)"
    expect_pixel 853 294 "$ONE_COLOUR" "wheel up: z's pane still under the pointer"
    xdotool click 5
    expect_pixel 170 294 "$BLACK" "wheel down: switch a's box back at (170, 294)"
    expect_pixel 20 294 "$WHITE" "wheel down: nothing at (20, 294)"
    xdotool key F10
    expect_exit 0 "F10"
    launch -F 2 -z 384 309 640 515
    expect_pixel 172 600 "$BLACK" "-z: the ALU box's left edge"
    expect_pixel 856 600 "$BLACK" "-z: the ALU box's right edge"
    expect_pixel 427 250 "$WHITE" "-z: inside the box"
    xdotool key F10
    expect_exit 0 "F10 after -z"
    ;;
switch-levels)
    # Panes of switches at XXX (a cross), UNINITIALIZED (the rising
    # diagonal) and HIZ (a middle line), each with its outline.
    start_x
    launch
    expect_pixel 210 687 "$BLACK" "HIZ: the middle line"
    #    row   falling  rising   middle point   level
    for case in "120 $BLACK $BLACK 137 $WHITE XXX" \
        "395 $WHITE $BLACK 412 $WHITE UNINITIALIZED" \
        "670 $WHITE $WHITE 687 $BLACK HIZ"; do
        read -r row falling rising middle at_middle level <<<"$case"
        some_pixel_in_row "$row" 221 227 "$BLACK" && seen=$BLACK || seen=$WHITE
        [ "$seen" = "$falling" ] || fail "$level: falling diagonal at row $row is $seen"
        some_pixel_in_row "$row" 285 291 "$BLACK" && seen=$BLACK || seen=$WHITE
        [ "$seen" = "$rising" ] || fail "$level: rising diagonal at row $row is $seen"
        [ "$(pixel 210 "$middle")" = "$at_middle" ] || fail "$level: middle line at row $middle"
        [ "$(pixel 192 $((row + 5)))" = "$BLACK" ] || fail "$level: outline at x 192"
    done
    xdotool key F10
    expect_exit 0 "F10"
    ;;
byte-panes)
    # ProbeByte's bars from the top, ProbeByteH's from the left, wire 7
    # first: the switches a and b (ZERO), ONE, ZERO, HIZ, UNINITIALIZED, XXX,
    # ONE; and the constant 0x1D. The key a turns wire 7 to ONE.
    start_x
    launch
    expect_pixel 768 248 "$ONE_COLOUR" "settled: the last bar"
    expect_pixel 768 158 "$ZERO_COLOUR" "settled: a at ZERO"
    vertical=("$ZERO_COLOUR" "$ZERO_COLOUR" "$ONE_COLOUR" "$ZERO_COLOUR" "$HIZ_COLOUR"
        "$UNINITIALIZED_COLOUR" "$XXX_COLOUR" "$ONE_COLOUR")
    horizontal=("$ZERO_COLOUR" "$ZERO_COLOUR" "$ZERO_COLOUR" "$ONE_COLOUR" "$ONE_COLOUR"
        "$ONE_COLOUR" "$ZERO_COLOUR" "$ONE_COLOUR")
    rows=(158 171 184 197 210 223 236 248)
    columns=(709 725 741 757 773 789 805 821)
    for i in 0 1 2 3 4 5 6 7; do
        [ "$(pixel 768 "${rows[i]}")" = "${vertical[i]}" ] ||
            fail "ProbeByte bar $i (wire $((7 - i))) at row ${rows[i]}: $(pixel 768 "${rows[i]}")"
        [ "$(pixel "${columns[i]}" 618)" = "${horizontal[i]}" ] ||
            fail "ProbeByteH bar $i (wire $((7 - i))) at column ${columns[i]}: $(pixel "${columns[i]}" 618)"
    done
    expect_pixel 768 154 "$BLACK" "the first bar's outline"
    xdotool key a
    expect_pixel 768 158 "$ONE_COLOUR" "a: wire 7 at ONE"
    still_pixel 768 171 "$ZERO_COLOUR" "a: wire 6 stays"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
x-error)
    # Another client destroys the window while a clock keeps the probe
    # drawing: the next drawing request fails, and the X error handler
    # (which may come before the window's DestroyNotify is taken) ends the
    # run with the display lost, as the DestroyNotify would.
    start_x
    clock_run
    xdotool windowclose "$wid"
    expect_exit 4 "the window destroyed under a running clock"
    clock_end "the window destroyed under a running clock" \
        "The window was destroyed by another client -- ending the run."
    ;;
colour-failure)
    # An 8-bit PseudoColor server whose colour map another client has
    # filled but for the cells the case leaves free. The map holds some
    # colours from the start (black, white and pure red among them), which
    # are shared; (10, 20, 30) and the level colours other than white are
    # not. With no cell free, a window colour given on the command line
    # fails (background, foreground, sub-window are asked for in this
    # order): it is named, and the program ends with status 255 before a
    # window opens. With one free, the sub-window's colour takes it and the
    # level colours but white fail: each is reported and drawn in the
    # foreground colour.
    start_x 8
    hog_source='
        #include <X11/Xlib.h>
        #include <cstdio>
        #include <cstdlib>
        #include <unistd.h>
        #include <vector>
        // Takes every free cell of the default colour map but the number
        // given, says how many it holds, and keeps them until killed.
        int main(int argc, char** argv) {
            Display* d = XOpenDisplay(nullptr);
            if (!d || argc != 2) return 2;
            const Colormap map = DefaultColormap(d, DefaultScreen(d));
            std::vector<unsigned long> cells;
            unsigned long cell;
            while (XAllocColorCells(d, map, False, nullptr, 0, &cell, 1)) cells.push_back(cell);
            const int keep = std::atoi(argv[1]);
            if (static_cast<int>(cells.size()) < keep) return 2;
            XFreeColors(d, map, cells.data() + cells.size() - keep, keep, 0);
            XSync(d, False);
            std::printf("%d\n", static_cast<int>(cells.size()) - keep);
            std::fflush(stdout);
            for (;;) pause();
        }'
    "${CXX:-c++}" -x c++ -o "$work/hog" - -lX11 <<<"$hog_source" || { echo "cannot build the colour-map filler"; exit 1; }
    fill_map() {  # cells to leave free
        [ -n "$hog" ] && { kill "$hog"; wait "$hog" 2>/dev/null; }
        # The fillers append their counts: the last filler's is not this one's.
        local mark
        mark=$(line_mark "$work/hog.out")
        "$work/hog" "$1" >>"$work/hog.out" &
        hog=$!
        wait_for_line "$work/hog.out" "$mark" 5 -E '^-?[0-9]+$'
        [ "$(tail -n "+$((mark + 1))" "$work/hog.out" | head -n 1)" -gt 0 ] 2>/dev/null ||
            { echo "the filler took no cells"; exit 1; }
    }
    fill_map 0
    #    options        colour
    for case in "-c 10 20 30|background" "-C 10 20 30|foreground" "-S 10 20 30|subwindow"; do
        IFS='|' read -r options colour <<<"$case"
        # shellcheck disable=SC2086 # the options are words
        timeout 20 "$program" $options >"$work/out" 2>"$work/err"
        rc=$?
        [ "$rc" = 255 ] || fail "$colour: exit status $rc, expected 255"
        printf '%s\nCan'\''t Alloc %s Pixel\n\n' "$ALU_COUNTS" "$colour" | expect_err "$colour"
    done
    fill_map 1
    launch -S 10 20 30
    expect_pixel 853 294 "$BLACK" "z at ZERO, drawn in the foreground colour"
    xdotool key F10
    expect_exit 0 "F10"
    expect_err "level colours" <<EOF
$ALU_COUNTS
Can't Alloc bar colour #008000 -- drawn in the foreground colour
Can't Alloc bar colour #F0FFF0 -- drawn in the foreground colour
Can't Alloc bar colour #FF8C00 -- drawn in the foreground colour
Can't Alloc bar colour #FFEBCD -- drawn in the foreground colour
EOF
    ;;
window-destroyed)
    # Another client destroys the window of an idle run: nothing is drawn
    # any more, so no X error comes, but the window's DestroyNotify wakes
    # the wait on the connection and ends the run with the display lost.
    start_x
    alu_run
    xdotool windowclose "$wid"
    expect_exit 4 "the window of an idle run destroyed"
    alu_end "the window of an idle run destroyed" \
        "The window was destroyed by another client -- ending the run."
    ;;
server-killed)
    # The server dies under a run that keeps drawing: the connection is
    # lost in the middle of a drawing, and the run ends from there with its
    # summary, dump and report.
    start_x
    clock_run
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=""
    expect_exit 4 "the server killed under a running clock"
    clock_end "the server killed under a running clock" \
        "Lost the connection to the X server -- ending the run."
    ;;
client-killed)
    # Another client has the server close the program's connection (as a
    # window manager's "kill" does) while the run waits, idle.
    start_x
    alu_run
    xkill -id "$wid" >/dev/null
    expect_exit 4 "the connection closed under an idle run"
    alu_end "the connection closed under an idle run" \
        "Lost the connection to the X server -- ending the run."
    ;;
signals)
    # SIGINT, SIGTERM and SIGHUP end a window run that keeps drawing as F10
    # would, with status 128 + the signal's number.
    start_x
    #    signal status
    for case in "INT 130" "TERM 143" "HUP 129"; do
        read -r signal status <<<"$case"
        clock_run
        kill -s "$signal" "$pid"
        expect_exit "$status" "SIG$signal under a running clock"
        clock_end "SIG$signal under a running clock"
    done
    ;;
signal-idle)
    # A signal wakes the wait of an idle window run on its connection.
    start_x
    alu_run
    kill -s INT "$pid"
    expect_exit 130 "SIGINT to an idle run"
    alu_end "SIGINT to an idle run"
    ;;
zero-geometry)
    # A size with a height of 0 is reported and the default size taken (a
    # position would be kept; this one has none): the window opens at the
    # default geometry, draws and takes keys.
    start_x
    launch -g 800x0
    xwininfo -id "$wid" | grep -q -- '-geometry 1025x825+100+25$' || fail "default size for 800x0"
    expect_pixel 853 294 "$ZERO_COLOUR" "settled in a window of the default size"
    xdotool key F10
    expect_exit 0 "F10"
    expect_err "-g 800x0" <<EOF
$ALU_COUNTS
$program: window size of -g 800x0 has a side of 0 -- ignored
EOF
    ;;
segments)
    # Each segment of both displays at its middle: lit in the colour of ONE,
    # dark in that of ZERO, unsure in that of XXX. The hexadecimal display
    # reads 0 or 8 at rest (x is XXX), 1 or 9 once c has made n[0] ONE; the
    # seven-segment display's segments are n[0], One, Zero, x, Zero, Zero,
    # Zero and One.
    start_x
    launch
    O=$ONE_COLOUR Z=$ZERO_COLOUR X=$XXX_COLOUR
    columns=(742 780 780 742 703 703 742 819)
    hex_rows=(133 169 241 278 241 169 205 278)
    seven_rows=(546 581 654 690 654 581 618 690)
    names=(a b c d e f g point)
    segments_are() {  # what rows, then the colours of a, b, c, d, e, f, g, point
        local what=$1 i rows
        read -ra rows <<<"$2"
        shift 2
        local colours=("$@")
        for i in 0 1 2 3 4 5 6 7; do
            expect_pixel "${columns[i]}" "${rows[i]}" "${colours[i]}" "$what: segment ${names[i]}"
        done
    }
    #                                                       a  b  c  d  e  f  g  point
    segments_are "hex at rest" "${hex_rows[*]}"             $O $O $O $O $O $O $X $Z
    segments_are "seven at rest" "${seven_rows[*]}"         $Z $O $Z $X $Z $Z $Z $O
    expect_pixel 742 169 "$WHITE" "the hexadecimal digit's hollow"
    expect_pixel 742 123 "$BLACK" "the outline of the hexadecimal display's segment a"
    xdotool key c
    segments_are "hex after c" "${hex_rows[*]}"             $X $O $O $X $Z $X $X $Z
    segments_are "seven after c" "${seven_rows[*]}"         $O $O $Z $X $Z $Z $Z $O
    xdotool key c
    segments_are "hex after c again" "${hex_rows[*]}"       $O $O $O $O $O $O $X $Z
    xdotool key F10
    expect_exit 0 "F10"
    ;;
*)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
exit $((failures > 0))
