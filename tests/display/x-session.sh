# x-session.sh -- sourced by the display tests: a private X server, the
# program under test in its window, and the checks on its pixels and its
# end. The sourcing script sets program and xprobe; this file sets work (a
# temporary folder), pid, wid, xvfb and failures, and cleans up on exit
# (plus whatever the script puts in extra_cleanup).
work=$(mktemp -d)
pid="" wid="" xvfb="" failures=0 extra_cleanup=""

cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$extra_cleanup" ] && eval "$extra_cleanup"
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A private server of the given depth (24 bits unless said otherwise) on a
# display number that no other server holds or has just left (neither its
# lock file nor its socket is there). The tests start their servers one at
# a time, under a lock held until the server is ready, so two of them never
# pick the same number.
start_x() {
    local depth=${1:-24}
    exec 9>"${TMPDIR:-/tmp}/tessarel-display-tests.lock"
    flock 9
    local n=$((100 + RANDOM % 800))
    while [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
    # -noreset: the server must not start over whenever its last client
    # (such as the readiness probe below) leaves; a client that connects
    # during such a reset is dropped.
    Xvfb :$n -noreset -screen 0 1280x1024x"$depth" -nolisten tcp 9>&- >"$work/xvfb.log" 2>&1 &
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

# Waits up to 5 s for the program's window: wid is its id, or empty (and
# the status 1) when none came.
find_window() {
    wid=""
    for _ in $(seq 100); do
        wid=$(xdotool search --name '^Tessarel' 2>/dev/null | head -n 1)
        [ -n "$wid" ] && return 0
        sleep 0.05
    done
    return 1
}

# Starts the program with the given options and waits for its window. The
# signals that end a run keep their default actions (in the background of
# a shell without job control SIGINT would be ignored).
launch() {
    env --default-signal=INT,TERM,HUP "$program" "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    find_window || { echo "no window on $DISPLAY"; cat "$work/err" "$work/xvfb.log"; exit 1; }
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

# The program ends by itself within three seconds with the given status;
# one still running is ended and counts as a failure.
expect_exit() {
    local status=$1 what=$2
    for _ in $(seq 60); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$what: still running"
        kill "$pid"
        wait "$pid" 2>/dev/null
        pid=""
        return
    fi
    wait "$pid"
    local rc=$?
    pid=""
    [ "$rc" = "$status" ] || fail "$what: exit status $rc, expected $status"
}
