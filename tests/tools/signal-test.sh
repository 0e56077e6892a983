#!/usr/bin/env bash
# signal-test.sh VCD_CHECK VCD_CIRCUIT RUNAWAY_CIRCUIT -- SIGINT, SIGTERM and SIGHUP sent to
# a running program without a display end the run as F10 would: the dump
# complete to the time reached (sound, agreeing with the probe lines, its
# last line whole), the script's summary with the expectations not yet due
# counted as not reached, the report, and status 128 + the signal's number.
# A signal that was ignored when the program started stays ignored. A
# description that never finishes building (RUNAWAY_CIRCUIT loops in
# simnet) ends on the first signal, at once, with one line.
#
# vcd-circuit's clock never stops, and the script's last expectation lies
# far beyond anything the run reaches in a second: the run is busy when the
# signal comes. Its a rises at 110 after the press at 100 and b stays ZERO,
# so s = a xor b is ONE from 120: the expectation at 138 holds.
set -u
checker=$1 circuit=$2 runaway=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# shellcheck source=run-end.sh
. "$here/run-end.sh"
# shellcheck source=wait-for.sh
. "$here/wait-for.sh"
command -v xmllint >/dev/null || { echo "xmllint is not installed"; exit 1; }
cd "$work" || exit 2
printf '100 press a\n138 expect s[0] ONE\n99999999999 expect o[0] ONE\n' >busy.test

# Starts the circuit in the background with the signals' default actions
# (a shell without job control would have it ignore SIGINT), plus whatever
# the arguments ask, and waits until its script has passed time 138.
start() {  # ENV-OPTIONS...
    # The last run's err holds a PASS line too: gone before the new run
    # starts, as the summary read from err is this run's alone, and the wait
    # looks past the mark taken then.
    rm -f out err
    local mark
    mark=$(line_mark err)
    env "$@" "$circuit" -X --test=busy.test --vcd=busy.vcd --report=busy.xml >out 2>>err &
    pid=$!
    wait_for_line err "$mark" 5 '^PASS' || fail "the run did not reach time 138"
}

# Waits up to five seconds for the program to end: got is its status, or
# "running" when it is still running (then it is killed).
finish() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    local still=""
    kill -0 "$pid" 2>/dev/null && { still=running; kill -KILL "$pid"; }
    wait "$pid"
    got=$?
    [ -z "$still" ] || got=$still
    pid=""
}

expected_end="PASS 138 s[0] ONE at busy.test:2
FAIL 99999999999 o[0] expected ONE not reached at busy.test:3
1 passed, 1 failed"

#    signal status
for case in "INT 130" "TERM 143" "HUP 129"; do
    read -r signal status <<<"$case"
    rm -f busy.vcd busy.xml
    start --default-signal=INT,TERM,HUP
    sleep 0.2
    kill -s "$signal" "$pid"
    finish
    [ "$got" = "$status" ] || { fail "SIG$signal: status $got, expected $status"; continue; }
    grep -v -e '^Time = ' -e '^There are ' err | diff -u <(echo "$expected_end") - ||
        fail "SIG$signal: the summary"
    check_dump "SIG$signal" "$checker" busy.vcd err
    check_report "SIG$signal" busy.xml "$here/junit.xsd" 2 1 "not reached"
done

# SIGHUP ignored from the start (as nohup starts a program): the run goes
# on, and SIGTERM still ends it.
start --ignore-signal=HUP --default-signal=INT,TERM
kill -s HUP "$pid"
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "SIGHUP ignored from the start ended the run"
kill -s TERM "$pid"
finish
[ "$got" = 143 ] || fail "SIGTERM after an ignored SIGHUP: status $got, expected 143"

# A description stuck in its own loop: the first signal ends it within a
# second, with one line and 128 + the signal's number.
for case in "INT 130" "TERM 143" "HUP 129"; do
    read -r signal status <<<"$case"
    rm -f stuck.vcd*
    env --default-signal=INT,TERM,HUP "$runaway" -X --vcd=stuck.vcd >out 2>err &
    pid=$!
    sleep 0.3
    kill -s "$signal" "$pid"
    for _ in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && fail "SIG$signal in simnet: still running after a second"
    finish
    [ "$got" = "$status" ] || { fail "SIG$signal in simnet: status $got, expected $status"; continue; }
    diff -u <(echo "Stopped by a signal while the description was still being built.") err ||
        fail "SIG$signal in simnet: standard error"
    # The dump's temporary file, open from before the build, goes too.
    [ -z "$(ls stuck.vcd* 2>/dev/null)" ] || fail "SIG$signal in simnet: left $(ls stuck.vcd*)"
done

exit $((failures > 0))
