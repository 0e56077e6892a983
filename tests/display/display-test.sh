#!/usr/bin/env bash
# display-test.sh SCENARIO PROGRAM XPROBE
# Runs the one-bit ALU (PROGRAM) in a window on a private Xvfb server, drives
# it with xdotool and checks pixels where the layout arithmetic puts them.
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
set -u
scenario=$1 program=$2 xprobe=$3
work=$(mktemp -d)
pid="" xvfb="" failures=0

cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A private server on a display number that no other server holds or has
# just left (neither its lock file nor its socket is there). The tests start
# their servers one at a time, under a lock held until the server is ready,
# so two of them never pick the same number.
start_x() {
    exec 9>"${TMPDIR:-/tmp}/tessarel-display-tests.lock"
    flock 9
    local n=$((100 + RANDOM % 800))
    while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
    # -noreset: the server must not start over whenever its last client
    # (such as the readiness probe below) leaves; a client that connects
    # during such a reset is dropped.
    Xvfb :$n -noreset -screen 0 1280x1024x24 -nolisten tcp 9>&- >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    export DISPLAY=:$n
    for _ in $(seq 200); do
        if xdotool getdisplaygeometry >/dev/null 2>&1; then
            flock -u 9
            exec 9>&-
            return 0
        fi
        sleep 0.05
    done
    echo "Xvfb on $DISPLAY did not start"; cat "$work/xvfb.log"; exit 1
}

# Starts the ALU with the given options and waits for its window.
launch() {
    "$program" "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 100); do
        wid=$(xdotool search --name '^Tessarel' 2>/dev/null | head -n 1)
        [ -n "$wid" ] && break
        sleep 0.05
    done
    [ -n "$wid" ] || { echo "no window on $DISPLAY"; cat "$work/err" "$work/xvfb.log"; exit 1; }
    xdotool windowfocus --sync "$wid"
}

pixel() { "$xprobe" pixel "$wid" "$1" "$2"; }

# Waits up to three seconds for a pixel to take a colour.
expect_pixel() {
    local x=$1 y=$2 colour=$3 what=$4 seen
    for _ in $(seq 60); do
        seen=$(pixel "$x" "$y")
        [ "$seen" = "$colour" ] && return 0
        sleep 0.05
    done
    fail "$what: pixel ($x, $y) is $seen, expected $colour"
}

# Is some pixel of a run along a row (or a column) the given colour?
some_pixel_in_row() {  # y x_from x_to colour
    local args=() x
    for ((x = $2; x <= $3; x++)); do args+=("$x" "$1"); done
    "$xprobe" pixel "$wid" "${args[@]}" | grep -q -x -- "$4"
}
some_pixel_in_column() {  # x y_from y_to colour
    local args=() y
    for ((y = $2; y <= $3; y++)); do args+=("$1" "$y"); done
    "$xprobe" pixel "$wid" "${args[@]}" | grep -q -x -- "$4"
}

# The program ends by itself within three seconds with the given status.
expect_exit() {
    local status=$1 what=$2
    for _ in $(seq 60); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$what: still running"
        return
    fi
    wait "$pid"
    local rc=$?
    pid=""
    [ "$rc" = "$status" ] || fail "$what: exit status $rc, expected $status"
}

counts_only() {
    printf 'There are 21 components.\nThere are 19 signals.\n' | diff - "$work/err" >/dev/null ||
        { fail "$1: unexpected standard error:"; cat "$work/err"; }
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
    # colour from the next evaluation pass on. Switch c's output tab covers
    # pixels 290..307 by 53..64; its pane, two thirds of it, holds (296, 58),
    # left of where the line to the ALU starts (298, 58).
    launch
    expect_pixel 296 58 "$WHITE" "an empty tab"
    xdotool key F8 c
    expect_pixel 296 58 "$ONE_COLOUR" "the tab of c, now ONE"
    xdotool key F8
    expect_pixel 296 58 "$WHITE" "F8 again: an empty tab"
    xdotool key F10
    expect_exit 0 "F10"
    ;;
mux-only)
    # -m: lines only to multiplexer inputs; none is drawn at level 1. F7
    # turns it off, and the next repaint (Control-l) draws every line.
    launch -m
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    expect_pixel 683 294 "$WHITE" "no line to the probe with -m"
    xdotool key F7 ctrl+l
    expect_pixel 683 294 "$BLACK" "after F7 and a repaint"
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
    launch
    expect_pixel 853 294 "$ZERO_COLOUR" "settled"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null
    xvfb=""
    expect_exit 1 "the X server went away"
    grep -q "Lost the connection to the X server" "$work/err" || fail "no message when the server went away"
    ;;
*)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
exit $((failures > 0))
