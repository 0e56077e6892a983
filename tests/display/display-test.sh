#!/usr/bin/env bash
# display-test.sh SCENARIO PROGRAM XPROBE [SVG-WRITER PNGPROBE]
# Runs the one-bit ALU (PROGRAM) in a window on a private Xvfb server, drives
# it with xdotool and checks pixels where the layout arithmetic puts them.
# The svg-* scenarios also write the ALU's schematic as SVG with SVG-WRITER
# (the same circuit, without a display unless said), render it with
# rsvg-convert, and check the picture's pixels (PNGPROBE) at the same points.
#
# The ALU on the default 1025 x 825 window showing the whole schematic:
#   probe z at "3c": tile (11184810, 4793490, 5592405, 2396745); its pane,
#     a quarter of the tile, centred: (13281962, 5692269, 1398101, 599186),
#     that is pixels x 811..896, y 279..308: inside it (853, 294).
#   probe c_out at "1c": the same one cell row higher: (853, 58).
#   switch c at "1a": pane (2097152, 898779, 1398101, 599186): pixels x
#     128..213, y 44..73; inside (170, 58), outline (128, 58).
#   the ALU box at "2b-5b" (level 1): body (6990506, 4793490, 2796202,
#     4793490), pixels x 427..597, y 235..470; left edge point (427, 250).
#   the multiplexer at "2b-5b.ab" (level 2, first of four): body top edge
#     y 147 from x 555; point (600, 147).
#   the line from the ALU's z output tab (640, 294) to the probe's input tab
#     (726, 294): point (683, 294).
#   the sub-window: the middle quarter, pixels x 384..640, y 309..515.
#     Its dashed outline numbers its pixels from (384, 309) clockwise, each
#     corner once: those whose number mod 8 is below 4 are drawn (384..387
#     and 392..395 of the top edge; not 388..391). The left edge counts up
#     from (384, 515), number 2 * 256 + 206 = 718: (384, 320) is number 913,
#     drawn.
#   the ALU box's label "One_Bit_ALU" is written with its baseline on the
#     box's top edge, over a background box of 6 pixels a character, 11 rows
#     above the baseline and 2 below: x 427..492, y 224..236. The top edge
#     shows white under the label's n (x 433..438, nothing of it below the
#     baseline) at (436, 235), and black beyond the label, at (495, 235).
#   at the most detail (-F E) the full adder's first Xor, at
#     "2b-5b.aa.aa", has the tile (5592405, 2396745, 932067, 3195660) and
#     the body (5825421, 3195660, 466033, 1597830): pixels x from 355, y
#     from 157. Its icon's top edge runs from x 359 to 377 on row 157, its
#     label's background covers x 355..372: a point of the edge (375, 157).
#     At level 2 the full adder is a box from x 384, so (375, 157) is empty.
#   on an 800 x 600 window (-g 800x600) probe z's pane is pixels x 633..699,
#     y 203..224 (800 * 13281962 / 16777215 = 633.3, 800 * 1398101 /
#     16777215 = 66.7, 600 * 5692269 / 16777215 = 203.6, 600 * 599186 /
#     16777215 = 21.4): inside (666, 214). The sub-window is 199 x 149 at
#     (299, 224); 2 * (199 + 149) = 696 is a multiple of 8, so the last
#     pixel of the outline, drawn, is its first once more, and exclusive-or
#     takes it out again: (299, 224) is white, (300, 224) red.
set -u
scenario=$1 program=$2 xprobe=$3 svgwriter=${4:-} pngprobe=${5:-}
# shellcheck source=x-session.sh
. "$(dirname "$0")/x-session.sh"
# shellcheck source=../tools/wait-for.sh
. "$(dirname "$0")/../tools/wait-for.sh"

# Starts the ALU with --timing and --timing-svg=live.svg and waits for both
# windows: the schematic's in wid, the timing window's in twid.
launch_timing() {
    "$program" --timing --timing-svg="$work/live.svg" >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 100); do
        wid=$(xdotool search --name '^Tessarel v20200116$' 2>/dev/null | head -n 1)
        twid=$(xdotool search --name '^Tessarel v20200116 -- timing$' 2>/dev/null | head -n 1)
        [ -n "$wid" ] && [ -n "$twid" ] && break
        sleep 0.05
    done
    [ -n "$wid" ] || { echo "no schematic window on $DISPLAY"; cat "$work/err"; exit 1; }
    [ -n "$twid" ] || { echo "no timing window on $DISPLAY"; cat "$work/err"; exit 1; }
}

counts_only() {
    printf 'There are 21 components.\nThere are 19 signals.\n' | diff - "$work/err" >/dev/null ||
        { fail "$1: unexpected standard error:"; cat "$work/err"; }
}

# The ALU's schematic as SVG, written without a display by SVG-WRITER with
# the keys KEYS (a comma-separated list, "" for none) and the ALU's options,
# checked as XML and rendered to NAME.png.
svg_picture() {  # NAME KEYS OPTION...
    local name=$1 keys=$2
    shift 2
    if ! "$svgwriter" "$work/$name.svg" "$keys" -X "$@" >"$work/$name.out" 2>"$work/$name.err"; then
        fail "$name: the picture was not written:"
        cat "$work/$name.err"
        return
    fi
    xmllint --noout "$work/$name.svg" || fail "$name: the picture is not well-formed XML"
    rsvg-convert "$work/$name.svg" -o "$work/$name.png" || fail "$name: rsvg-convert failed"
}

# The expected colour at a point, in the window and in the picture NAME.
expect_both() {  # NAME X Y COLOUR WHAT
    local seen
    expect_pixel "$2" "$3" "$4" "$5 (window)"
    seen=$("$pngprobe" "$work/$1.png" "$2" "$3")
    [ "$seen" = "$4" ] || fail "$5 (picture): pixel ($2, $3) is $seen, expected $4"
}

WHITE="#FFFFFF" BLACK="#000000" RED="#FF0000"
ZERO_COLOUR="#F0FFF0" ONE_COLOUR="#008000"

start_x
case $scenario in
window)
    launch
    [ "$(xdotool getwindowname "$wid")" = "Tessarel v20200116" ] || fail "title"
    xprop -id "$wid" WM_ICON_NAME | grep -q '= "Tessarel v20200116"$' || fail "icon name"
    xwininfo -id "$wid" | grep -q -- '-geometry 1025x825+100+25$' || fail "default geometry"
    xprop -id "$wid" WM_NORMAL_HINTS | grep -q 'program specified size: 1025 by 825' ||
        fail "size hints"
    xdotool key F10
    expect_exit 0 "F10"
    counts_only "F10"
    launch -g 800x600 -W R2
    [ "$(xdotool getwindowname "$wid")" = "Tessarel v20200116R2" ] || fail "title with -W"
    xprop -id "$wid" WM_ICON_NAME | grep -q '= "Tessarel v20200116"$' || fail "icon name with -W"
    xwininfo -id "$wid" | grep -q -- '-geometry 800x600+100+25$' || fail "geometry with -g"
    "$xprobe" close "$wid"
    expect_exit 0 "the window manager's close request"
    ;;
probes)
    launch
    expect_pixel 853 294 "$ZERO_COLOUR" "z settled at ZERO"
    expect_pixel 853 58 "$ZERO_COLOUR" "c_out settled at ZERO"
    xdotool key a
    expect_pixel 853 294 "$ONE_COLOUR" "z after a (a xor b xor c)"
    xdotool key b
    expect_pixel 853 58 "$ONE_COLOUR" "c_out after a and b"
    expect_pixel 853 294 "$ZERO_COLOUR" "z after a and b"
    xdotool key 1
    expect_pixel 853 294 "$ONE_COLOUR" "z = a and b after 1"
    expect_pixel 853 58 "$ZERO_COLOUR" "c_out after 1"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
switches)
    launch
    expect_pixel 170 58 "$WHITE" "switch c at ZERO: an empty box"
    expect_pixel 128 58 "$BLACK" "switch c's outline"
    xdotool key c
    expect_pixel 170 58 "$BLACK" "switch c at ONE: a solid box"
    xdotool key c
    expect_pixel 170 58 "$WHITE" "switch c back at ZERO"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
levels)
    launch -F 2  # no interconnect lines, so none crosses the points below
    expect_pixel 427 250 "$BLACK" "level 1: the ALU box"
    expect_pixel 600 147 "$WHITE" "level 1: no multiplexer"
    xdotool key ctrl+m
    expect_pixel 600 147 "$BLACK" "level 2: the multiplexer"
    expect_pixel 427 250 "$WHITE" "level 2: the ALU box gives way"
    xdotool key ctrl+a
    expect_pixel 427 250 "$BLACK" "back at level 1: the ALU box"
    expect_pixel 600 147 "$WHITE" "back at level 1: no multiplexer"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
lines)
    launch
    expect_pixel 683 294 "$BLACK" "the line from the ALU's z to the probe"
    xdotool key F2
    expect_pixel 683 294 "$WHITE" "F2 removes the lines"
    xdotool key F2
    expect_pixel 683 294 "$BLACK" "F2 again draws them"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
mouse)
    launch -F 2
    some_pixel_in_column 384 330 500 "$RED" || fail "sub-window's left edge at x 384"
    # A middle click zooms to the sub-window (6291453..10485755 on each
    # axis): the ALU box's left edge, at x 6990506, lands on pixel 170 and
    # spans the height.
    expect_pixel 170 600 "$WHITE" "before the zoom"
    xdotool mousemove --window "$wid" 512 412 click 2
    expect_pixel 170 600 "$BLACK" "zoomed: the ALU box's left edge"
    # A right click returns to the whole schematic and centres the sub-window.
    xdotool click 3
    expect_pixel 170 600 "$WHITE" "whole schematic again"
    expect_pixel 427 250 "$BLACK" "whole schematic again: the ALU box"
    # Drag its middle 100 pixels to the right: every side moves by
    # trunc(16777215 * 100 / 1025) units, 100 pixels.
    xdotool mousemove --window "$wid" 512 412 mousedown 1
    xdotool mousemove --window "$wid" 612 412
    xdotool mouseup 1
    sleep 0.3
    some_pixel_in_column 484 330 500 "$RED" || fail "dragged sub-window's left edge at x 484"
    some_pixel_in_column 384 330 500 "$RED" && fail "old left edge still drawn at x 384"
    # Dragging past the window's left edge carries the negative position:
    # from pixel 512 to -50 every side moves by trunc(16777215 * -562 / 1025)
    # units, the left side to -2907371 (pixel -177). The outline's right
    # edge is drawn at -177 + 256, the scaled width being added to the
    # scaled left side: pixel 79.
    xdotool click 3
    xdotool mousemove --window "$wid" 512 412 mousedown 1
    xdotool mousemove --window "$wid" -- -50 412
    xdotool mouseup 1
    sleep 0.3
    some_pixel_in_column 79 330 500 "$RED" || fail "sub-window dragged left: right edge at x 79"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
keys)
    # Keys without a switch or an operation are reported and change nothing.
    launch
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    xdotool key q Tab Escape F11 Home Prior shift+F2
    sleep 0.3
    expect_pixel 683 294 "$WHITE" "shift+F2 is F2: the lines are gone"
    xdotool key F10
    expect_exit 0 "F10"
    cat >"$work/expected" <<'TEXT'
There are 21 components.
There are 19 signals.
Keyboard input:  Character (char=q,int=113) with no corresponding component activation defined.
Keyboard input:  Control character (int=9) unmapped.
Keyboard input:  Control character (int=27) unmapped.
Unused Function key F11
Unused Cursor key = -1
Unused Cursor key = 4
TEXT
    diff -u "$work/expected" "$work/err" || fail "messages for unmapped keys"
    ;;
time-line)
    # -t: "T=... Q=... S=..." one thirty-second of the view in from the top
    # left, its baseline at pixel row 25 from column 32; nothing is drawn
    # there without it (switch c's label starts at column 85).
    launch
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    for y in $(seq 14 24); do some_pixel_in_row "$y" 32 80 "$BLACK" && fail "text without -t"; done
    xdotool key F10
    expect_exit 0 "F10"
    launch -t
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    found=no
    for y in $(seq 14 24); do some_pixel_in_row "$y" 32 80 "$BLACK" && found=yes; done
    [ "$found" = yes ] || fail "no time line with -t"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
super-probes)
    # F8: every connection tab of the first drawing shows its signal's
    # colour at once, with the circuit settled, and follows it from then on.
    # Switch c's output tab covers pixels 290..307 by 53..64; its pane, two
    # thirds of it, holds (296, 58), left of where the line to the ALU
    # starts (298, 58).
    launch
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    expect_pixel 296 58 "$WHITE" "an empty tab"
    xdotool key F8
    expect_pixel 296 58 "$ZERO_COLOUR" "F8: the tab of c, ZERO, at once"
    xdotool key c
    expect_pixel 296 58 "$ONE_COLOUR" "the tab of c, now ONE"
    xdotool key F8
    expect_pixel 296 58 "$WHITE" "F8 again: an empty tab"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
mux-only)
    # -m: lines only to multiplexer inputs; none is drawn at level 1. F7
    # turns it off and repaints at once: every line.
    launch -m
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    expect_pixel 683 294 "$WHITE" "no line to the probe with -m"
    xdotool key F7
    expect_pixel 683 294 "$BLACK" "F7: the line drawn at once"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
expose)
    # A window laid over the schematic and taken away: what it hid comes back.
    launch
    expect_pixel 170 58 "$WHITE" "switch c's pane"
    expect_pixel 427 250 "$BLACK" "the ALU box"
    "$xprobe" cover "$wid"
    expect_pixel 128 58 "$BLACK" "switch c's outline after the exposure"
    expect_pixel 427 250 "$BLACK" "the ALU box after the exposure"
    expect_pixel 853 294 "$ZERO_COLOUR" "the probe after the exposure"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
colours)
    # Channels of 0-255 as given: blue lines on yellow, a green sub-window.
    launch -C 0 0 255 -c 255 255 0 -S 0 255 0
    expect_pixel 128 58 "#0000FF" "foreground: switch c's outline"
    expect_pixel 10 10 "#FFFF00" "background"
    some_pixel_in_row 309 384 640 "#00FF00" || fail "sub-window colour on its top edge"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
idle)
    launch
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    before=$(awk '{print $14 + $15}' /proc/$pid/stat)
    sleep 1
    after=$(awk '{print $14 + $15}' /proc/$pid/stat)
    # clock ticks are 1/100 s: an idle window takes next to nothing
    [ $((after - before)) -le 5 ] || fail "idle program used $((after - before)) ticks in a second"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
script)
    # A test script presses a in the window's run; once its lines are done
    # the window stays and takes keys as always, and F10 ends the run with
    # the count.
    printf '100 press a\n200 expect z ONE\n' >"$work/alu.test"
    launch --test="$work/alu.test"
    expect_pixel 853 294 "$ONE_COLOUR" "z after the script's a"
    xdotool key b
    expect_pixel 853 58 "$ONE_COLOUR" "c_out after b typed"
    xdotool key F10
    expect_exit 0 "F10 after the script"
    printf 'There are 21 components.\nThere are 19 signals.\nPASS 200 z ONE at %s:2\n1 passed, 0 failed\n' \
        "$work/alu.test" |
        diff - "$work/err" >/dev/null || { fail "script: unexpected standard error:"; cat "$work/err"; }
    ;;
server-gone)
    # The server goes away under an idle run: the display is lost, which
    # is said, and has a status of its own.
    launch
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=""
    expect_exit 4 "the X server went away"
    printf 'There are 21 components.\nThere are 19 signals.\n%s\n' \
        "Lost the connection to the X server -- ending the run." |
        diff -u - "$work/err" || fail "the message when the server went away"
    ;;
geometry)
    # A size of 0 is reported and the default size taken; the window opens,
    # draws and takes keys.
    launch -g 0x0
    xwininfo -id "$wid" | grep -q -- '-geometry 1025x825+100+25$' || fail "default size for 0x0"
    expect_pixel 853 294 "$ZERO_COLOUR" "settled in a window of the default size"
    xdotool key F10
    expect_exit 0 "F10"
    printf 'There are 21 components.\nThere are 19 signals.\n%s: window size of -g 0x0 has a side of 0 -- ignored\n' \
        "$program" | diff -u - "$work/err" || fail "the message for -g 0x0"
    # A window off the screen is never exposed: the program must not wait
    # for it, and takes keys sent to it.
    "$program" -g 10x10+2000+0 >"$work/out" 2>"$work/err" &
    pid=$!
    find_window || fail "no window off the screen"
    sleep 0.5
    xdotool key --window "$wid" F10
    expect_exit 0 "F10 to a window off the screen"
    counts_only "a window off the screen"
    # -E opens the window and closes it again: at once, wherever it is.
    for geometry in 0x0 10x10+2000+0 10x10-3000-3000; do
        "$program" -E -g "$geometry" >"$work/out" 2>"$work/err" &
        pid=$!
        expect_exit 0 "-E with -g $geometry"
    done
    ;;
svg-rest)
    # The picture of the ALU at rest beside its window, at the points of the
    # probes, switches, levels and lines scenarios.
    svg_picture rest ""
    grep -q '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="1025" height="825"' \
        "$work/rest.svg" || fail "not SVG 1.1 of the window's size"
    launch
    expect_both rest 853 294 "$ZERO_COLOUR" "z settled at ZERO"
    expect_both rest 853 58 "$ZERO_COLOUR" "c_out settled at ZERO"
    expect_both rest 811 294 "$BLACK" "the outline of z's pane"
    expect_both rest 170 58 "$WHITE" "switch c at ZERO: an empty box"
    expect_both rest 128 58 "$BLACK" "switch c's outline"
    expect_both rest 427 250 "$BLACK" "the ALU box's left edge"
    expect_both rest 683 294 "$BLACK" "the line from the ALU's z to the probe"
    expect_both rest 436 235 "$WHITE" "the ALU box's top edge under its label"
    expect_both rest 495 235 "$BLACK" "the ALU box's top edge beyond its label"
    expect_both rest 384 309 "$RED" "the sub-window's first dash"
    expect_both rest 388 309 "$WHITE" "the sub-window's first gap"
    expect_both rest 384 320 "$RED" "the sub-window's left edge"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
svg-keys)
    # Switch keys: a and c ONE, so z = a xor b xor c is ZERO and c_out ONE.
    svg_picture keys "a,c"
    launch
    xdotool key a c
    expect_both keys 853 58 "$ONE_COLOUR" "c_out, the carry of a + c"
    expect_both keys 853 294 "$ZERO_COLOUR" "z = a xor b xor c"
    expect_both keys 170 58 "$BLACK" "switch c at ONE: a solid box"
    expect_both keys 170 294 "$BLACK" "switch a at ONE: a solid box"
    expect_both keys 170 412 "$WHITE" "switch b at ZERO: an empty box"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
svg-detail)
    # The detail level: -F E shows the parts of the ALU and of its adder
    # (no lines, so none crosses the points).
    svg_picture least "" -F 2
    svg_picture most "" -F 2E
    launch -F 2E
    expect_both most 375 157 "$BLACK" "most detail: the full adder's first Xor"
    expect_both most 600 147 "$BLACK" "most detail: the multiplexer"
    expect_both most 427 250 "$WHITE" "most detail: the ALU box gives way"
    xdotool key F10
    expect_exit 0 "F10"
    launch -F 2
    expect_both least 375 157 "$WHITE" "least detail: no adder's gates"
    expect_both least 600 147 "$WHITE" "least detail: no multiplexer"
    expect_both least 427 250 "$BLACK" "least detail: the ALU box"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
svg-super-probes)
    # F8 at the start, then c: switch c's output tab shows ONE.
    svg_picture super "c" -F 8
    launch -F 8
    xdotool key c
    expect_both super 296 58 "$ONE_COLOUR" "the tab of c, ONE"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
svg-colours)
    svg_picture colours "" -C 0 0 255 -c 255 255 0 -S 0 255 0
    launch -C 0 0 255 -c 255 255 0 -S 0 255 0
    expect_both colours 128 58 "#0000FF" "foreground: switch c's outline"
    expect_both colours 10 10 "#FFFF00" "background"
    expect_both colours 384 309 "#00FF00" "the sub-window colour, first dash"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
svg-size)
    svg_picture small "" -g 800x600
    grep -q 'version="1.1" width="800" height="600" viewBox="0 0 800 600"' "$work/small.svg" ||
        fail "the picture is not 800 x 600"
    launch -g 800x600
    expect_both small 666 214 "$ZERO_COLOUR" "z's pane on 800 x 600"
    expect_both small 633 214 "$BLACK" "the outline of z's pane on 800 x 600"
    expect_both small 300 224 "$RED" "the sub-window's first dash on 800 x 600"
    expect_both small 299 224 "$WHITE" "the sub-window's corner, drawn twice"
    xdotool key F10
    expect_exit 0 "F10"
    # A size of 0 is the default size in the picture too.
    svg_picture empty "" -g 0x0
    grep -q 'width="1025" height="825"' "$work/empty.svg" || fail "-g 0x0: not the default size"
    ;;
svg-with-display)
    # With a window open the picture is the same as without one (super
    # probes at the first drawing's level: with a window they are the tabs
    # of its first drawing). The writer keeps its window until its standard
    # input ends; its probes draw into the window and print nothing.
    mkfifo "$work/stdin"
    for keys in a,c,ctrl+m c,F8; do
        svg_picture without "$keys"
        # The last keys' out says "written" too, and their picture is
        # there: both gone before the writer starts, and the wait looks
        # past the mark taken then, so that only its own are waited for.
        rm -f "$work/out" "$work/with.svg"
        mark=$(line_mark "$work/out")
        "$svgwriter" "$work/with.svg" "$keys" <"$work/stdin" >>"$work/out" 2>"$work/err" &
        pid=$!
        exec 8>"$work/stdin"
        wait_for_line "$work/out" "$mark" 5 written || fail "$keys with a display: nothing written"
        cmp "$work/with.svg" "$work/without.svg" ||
            fail "$keys: the pictures with and without a display differ"
        exec 8>&-
        expect_exit 0 "$keys: the end of standard input"
        counts_only "$keys with a display"
    done
    ;;
svg-unwritable)
    "$svgwriter" "$work/no-such-folder/out.svg" "" -X >"$work/out" 2>"$work/err"
    [ $? = 1 ] || fail "an unwritable file: not status 1"
    [ "$(tail -n 1 "$work/err")" = "$work/no-such-folder/out.svg: cannot write the schematic (No such file or directory)" ] ||
        { fail "an unwritable file: unexpected message:"; tail -n 1 "$work/err"; }
    ;;
timing-window)
    # --timing: the ALU's two probes as lanes in a second window. The names
    # "z" and "c_out" make the plot start at x 8 + 5 * 6 + 16 = 54; at the
    # start, 4 pixels a time unit, time t is at x 54 + 4t. Lane 1 (z) spans
    # rows 14 (ONE) to 34 (ZERO), lane 2 (c_out) rows 46 to 66, the axis is
    # row 76. Settled, z was XXX from 13 to 47 and c_out from 28 to 40, and
    # both are ZERO since, held to the window's edge while the run waits.
    launch_timing
    schematic=$wid
    wid=$twid
    XXX_COLOUR="#FF8C00"
    expect_pixel 174 24 "$XXX_COLOUR" "z's lane: XXX at 30"
    expect_pixel 190 56 "$XXX_COLOUR" "c_out's lane: XXX at 34"
    expect_pixel 454 34 "$BLACK" "z's lane: ZERO at 100"
    expect_pixel 454 66 "$BLACK" "c_out's lane: ZERO at 100"
    expect_pixel 454 14 "$WHITE" "z's lane: not ONE at 100"
    some_pixel_in_column 494 80 100 "$BLACK" && fail "a third lane below the axis"
    row() { local args=() x; for ((x = 54; x < 1000; x += 3)); do args+=("$x" "$1"); done
            "$xprobe" pixel "$wid" "${args[@]}" | tr '\n' ' '; }
    # Zoom in: 8 pixels a time unit, from 0 still; x 300 is time 30.75, XXX.
    xdotool windowfocus --sync "$twid"
    xdotool key plus
    expect_pixel 300 24 "$XXX_COLOUR" "zoomed in: z's XXX at x 300"
    # Scroll: zoomed in three times more (64 pixels a time unit) the view
    # follows the present, 47; Left moves it back, Home to time 0.
    xdotool key plus plus plus
    sleep 0.3
    following=$(row 24)
    xdotool key Left
    sleep 0.3
    scrolled=$(row 24)
    [ "$scrolled" != "$following" ] || fail "Left changed nothing"
    xdotool key Home
    expect_pixel 60 24 "$WHITE" "Home: z UNINITIALIZED at time 0"
    expect_pixel 54 14 "$BLACK" "Home: the UNINITIALIZED band's outline"
    [ "$(row 24)" != "$scrolled" ] || fail "Home changed nothing"
    # A click puts the cursor (the sub-window colour) at the time under the
    # pointer: back at 4 pixels a time unit, x 298 is time 61.
    xdotool key minus minus minus minus End
    xdotool mousemove --window "$twid" 298 40 click 1
    expect_pixel 298 10 "$RED" "the cursor at x 298"
    # The schematic's key a: the lane follows, z XXX and then ONE.
    before=$(row 14)
    xdotool windowfocus --sync "$schematic"
    xdotool key a
    sleep 0.5
    [ "$(row 14)" != "$before" ] || fail "z's lane did not follow the key a"
    # The timing window's keys never reach the schematic: nothing reported.
    wid=$schematic
    xdotool key F10
    expect_exit 0 "F10"
    counts_only "--timing"
    xmllint --noout "$work/live.svg" 2>/dev/null || fail "--timing-svg with a display: no picture"
    ;;
timing-window-destroyed)
    # Another client destroys the timing window: the run goes on without it
    # (the schematic still takes keys) and F10 ends it as always, status 0;
    # the diagram of the whole run is still written.
    launch_timing
    xdotool windowclose "$twid"
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "the run ended with the timing window"
    xdotool search --name '^Tessarel v20200116 -- timing$' >/dev/null 2>&1 &&
        fail "the timing window is still there"
    # The schematic goes on: the key a turns z ONE (its pane green).
    xdotool windowfocus --sync "$wid"
    xdotool key a
    expect_pixel 853 294 "$ONE_COLOUR" "z's pane after the key a"
    xdotool key F10
    expect_exit 0 "F10"
    counts_only "--timing with its window destroyed"
    [ -s "$work/live.svg" ] || fail "no timing diagram written"
    ;;
*)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
exit $((failures > 0))
