#!/usr/bin/env bash
# grade.sh -- builds every student's circuit description and runs it under
# one test script, printing a table with one line per student.
#
#   grade.sh SCRIPT.test STUDENTS_DIR [OUT_DIR]
#
# Every STUDENTS_DIR/NAME.cc is one student, taken in sorted order (bytewise).
# It is built with tessarel-build (the one named by $TESSAREL_BUILD, else
# the one on PATH) into OUT_DIR/NAME/program and run, in an empty working
# folder that holds only a copy of the script, as
#
#   program -X --test=SCRIPT.test --report=/dev/fd/3 --report-nonce=NONCE
#
# with standard input from /dev/null. The counts come from the JUnit report
# that the program writes to file descriptor 3, which this script opened; a
# program that only prints a count line gets none, a report must hold one
# result per "expect" line of the script, and it must carry NONCE, a random
# text new for each run. The table, on standard
# output, starts with a header line; each student's line is
#
#   NAME <TAB> PASSED <TAB> FAILED <TAB> RESULT
#
# RESULT is one of "passed", "failed" (an expectation did not hold),
# "description error: LINE", "script error: LINE" (the first line of the
# program's message), "crashed (SIGNAME)", "timeout", "build failed",
# "build timeout", "no report" (the program ended with no report written),
# "report of N expectations, not M" (a report that is not of this script),
# "report without this run's nonce" (a report written before this run),
# "display lost", "exit status N"; then "; output cut" when the program's
# standard output or standard error passed the cap. OUT_DIR/grades.csv holds
# the same with the exit status and the cut in columns of their own.
#
# Limits, from the environment (whole numbers greater than 0):
#   GRADE_TIMEOUT        seconds a run may take (default 60); at the limit
#                        the run is sent SIGTERM, 2 s later SIGKILL
#   GRADE_BUILD_TIMEOUT  seconds a build may take (default 120), the same way
#   GRADE_OUTPUT_LIMIT   bytes kept of each of standard output and standard
#                        error (default 1048576): the first half and the last
#                        half, with a line between that says how much was cut
#   GRADE_FILE_LIMIT     KiB that one file written by a run may hold
#                        (default 65536)
#
# When bwrap (bubblewrap) works, each build and run sees the file system
# read-only save its own folder (which is also its TMPDIR; the script in it
# stays read-only), has no network, and every process it started ends with
# it. Without it the program runs with your rights: see README.md.
# GRADE_SANDBOX=none turns the sandbox off, GRADE_SANDBOX=bwrap makes it a
# must. Either way, every process a student started is ended before the
# student's line is printed.
#
# OUT_DIR/NAME/ keeps build.log (the compiler's messages), run.out and
# run.err (the program's standard output and standard error, capped) and
# report.xml; the working folder is removed after the run. Without OUT_DIR a
# temporary folder is used and removed at the end.
#
# Exit status: 0 when every student was graded, whatever the results; 1 when
# grading could not go on (no tessarel-build, OUT_DIR not writable, no
# sandbox where GRADE_SANDBOX=bwrap asks for one); 2 on bad usage.
set -u
export LC_ALL=C

usage() {
    [ $# -gt 0 ] && echo "grade.sh: $*" >&2
    echo "usage: grade.sh SCRIPT.test STUDENTS_DIR [OUT_DIR]" >&2
    exit 2
}
fail() {
    echo "grade.sh: $*" >&2
    exit 1
}
# plain_path VARIABLE PATH: sets VARIABLE to PATH in a form that no
# command takes for an option (./PATH when PATH is relative).
plain_path() {
    case $2 in
    /*) printf -v "$1" '%s' "$2" ;;
    *) printf -v "$1" './%s' "$2" ;;
    esac
}
# positive VARIABLE DEFAULT: the environment variable's value, which must be
# a whole number above 0; anything else is bad usage (0 is no "no limit").
positive() {
    local value=${!1-}
    [ -z "${!1+set}" ] && value=$2
    case $value in
    '' | *[!0-9]* | 0*) usage "$1 must be a whole number greater than 0, not '$value'" ;;
    esac
    printf '%s' "$value"
}

[ $# -eq 2 ] || [ $# -eq 3 ] || usage
script="" students="" out=""
plain_path script "$1"
plain_path students "$2"
[ -f "$script" ] && [ -r "$script" ] || usage "cannot read the test script $1"
[ -d "$students" ] || usage "no such folder: $2"
limit=$(positive GRADE_TIMEOUT 60) || exit 2
build_limit=$(positive GRADE_BUILD_TIMEOUT 120) || exit 2
output_limit=$(positive GRADE_OUTPUT_LIMIT 1048576) || exit 2
file_limit=$(positive GRADE_FILE_LIMIT 65536) || exit 2
case ${GRADE_SANDBOX-} in
'' | bwrap | none) ;;
*) usage "GRADE_SANDBOX must be bwrap or none, not '$GRADE_SANDBOX'" ;;
esac
for tool in timeout perl; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing"
done

builder=${TESSAREL_BUILD:-tessarel-build}
case $builder in
*/*) ;;
*)
    found=$(command -v -- "$builder") || fail "$builder is not on PATH (or set TESSAREL_BUILD)"
    builder=$found
    ;;
esac
[ -f "$builder" ] && [ -x "$builder" ] || fail "$builder is not an executable program"
builder=$(cd -- "$(dirname -- "$builder")" && pwd)/${builder##*/}

if [ $# -eq 3 ]; then
    plain_path out "$3"
    mkdir -p -- "$out" || fail "cannot create $3"
else
    out=$(mktemp -d) || fail "cannot create a temporary folder"
    trap 'rm -rf -- "$out"' EXIT
fi
out=$(cd -- "$out" && pwd) || fail "cannot enter $out"
script_name=${script##*/}

# The sandbox: bwrap with everything read-only but the student's folder.
sandbox=none
if [ "${GRADE_SANDBOX-}" != none ] && command -v bwrap >/dev/null 2>&1 &&
    bwrap --ro-bind / / --dev /dev --proc /proc --tmpfs /tmp --unshare-all \
        --die-with-parent --new-session true >/dev/null 2>&1; then
    sandbox=bwrap
fi
if [ "${GRADE_SANDBOX-}" = bwrap ] && [ $sandbox != bwrap ]; then
    fail "GRADE_SANDBOX=bwrap, but bwrap is missing or cannot make a sandbox here"
fi
[ $sandbox = none ] &&
    echo "grade.sh: no sandbox (bwrap): the programs run with your rights, see README.md" >&2

# confined DIR [FILE] -- COMMAND...: runs COMMAND in DIR, in the sandbox when
# there is one, where FILE (in DIR) stays read-only.
confined() {
    local dir=$1 keep=()
    [ "$2" != -- ] && keep=(--ro-bind "$2" "$2") && shift
    shift 2
    if [ $sandbox = bwrap ]; then
        exec bwrap --ro-bind / / --dev /dev --proc /proc --bind "$dir" "$dir" "${keep[@]}" \
            --chdir "$dir" --setenv TMPDIR "$dir" --unshare-all --die-with-parent \
            --new-session -- "$@"
    fi
    cd -- "$dir" && exec "$@"
}

# A mark in the environment of everything a student starts, by which the
# processes left behind are found (also one that left its process group).
mark=GRADE_RUN_$$_$RANDOM$RANDOM
# sweep PGID: ends the process group and every process that carries the mark.
sweep() {
    [ "$1" -gt 1 ] && kill -KILL -- "-$1" 2>/dev/null
    local round file pid found
    for round in 1 2 3 4 5; do
        found=0
        for file in $(grep -lzx -- "$mark=1" /proc/[0-9]*/environ 2>/dev/null); do
            pid=${file#/proc/}
            pid=${pid%/environ}
            [ "$pid" != $$ ] && kill -KILL "$pid" 2>/dev/null && found=1
        done
        [ $found = 0 ] && break
        sleep 0.1
    done
}

# cap FILE: copies standard input to FILE, keeping the first and the last
# half of $output_limit bytes with a line between them that says how much
# was cut; FILE.cut then holds that number. Reads to the end however much
# comes, so the program is never held up by a full pipe.
cap() {
    perl -e '
        my ($file, $half) = @ARGV;
        binmode STDIN;
        my ($head, $tail, $total) = ("", "", 0);
        $SIG{TERM} = sub { };    # ends the read below, and the file is written
        while (1) {
            my $n = sysread(STDIN, my $buf, 65536);
            last unless $n;
            $total += $n;
            if (length($head) < $half) {
                my $take = $half - length($head);
                $head .= substr($buf, 0, $take);
                $buf = length($buf) > $take ? substr($buf, $take) : "";
            }
            $tail .= $buf;
            $tail = substr($tail, -$half) if length($tail) > 4 * $half + 65536;
        }
        $tail = substr($tail, -$half) if length($tail) > $half;
        my $cut = $total - length($head) - length($tail);
        open(my $out, ">", $file) or die "$file: $!\n";
        binmode $out;
        print $out $head;
        print $out "\n[grade.sh: $cut bytes cut here]\n" if $cut > 0;
        print $out $tail;
        close($out) or die "$file: $!\n";
        if ($cut > 0) {
            open(my $c, ">", "$file.cut") or die; print $c "$cut\n"; close $c;
        }
    ' "$1" "$((output_limit / 2))"
}

# cell TEXT: TEXT as one table cell: one line, no tabs or other control
# characters, at most 160 characters.
cell() {
    local text=${1//[$'\001'-$'\037'$'\177']/?}
    [ ${#text} -gt 160 ] && text="${text:0:157}..."
    printf '%s' "$text"
}
# csv TEXT: TEXT as one CSV field.
csv() {
    local text=$1
    case $text in
    *[,\"]* | ' '* | *' ') printf '"%s"' "${text//\"/\"\"}" ;;
    *) printf '%s' "$text" ;;
    esac
}
# first_line FILE [PREFIX]: the first line of FILE that starts with PREFIX
# (with the prefix and a line number after it taken off), else FILE's first
# line that is not empty.
first_line() {
    local line
    if [ $# -eq 2 ]; then
        line=$(grep -a -m 1 -F -- "$2" "$1" | head -n 1)
        case $line in
        "$2"*)
            line=${line#"$2"}
            line=$(printf '%s' "$line" | sed 's/^[0-9]*: //')
            printf '%s' "$line"
            return
            ;;
        esac
    fi
    grep -a -m 1 -v '^[[:space:]]*$' "$1" | head -n 1
}

# Grading cut short leaves nothing of the student's running.
trap 'sweep 0; exit 130' INT
trap 'sweep 0; exit 143' TERM

# The number of expectations in the script: an honest report has as many.
expectations=$(grep -cE '^[[:space:]]*[0-9]+[[:space:]]+expect[[:space:]]' "$script")

csvfile=$out/grades.csv
printf 'student,passed,failed,result,exit_status,output_cut\n' >"$csvfile" ||
    fail "cannot write $csvfile"
printf 'student\tpassed\tfailed\tresult\n'

shopt -s nullglob
for source in "$students"/*.cc; do
    [ -f "$source" ] || continue
    name=${source##*/}
    name=${name%.cc}
    case $name in
    . | .. | '') continue ;; # never a folder of its own (the glob skips them)
    esac
    dir=$out/$name
    work=$dir/work
    rm -rf -- "$dir"
    mkdir -p -- "$work" || fail "cannot create $work"
    source=$(cd -- "$(dirname -- "$source")" && pwd)/${source##*/}
    cp -- "$source" "$work/" || fail "cannot copy $source"

    passed=0 failed=0 result="" status="" cut=""
    # The build, in the same confinement and with a time limit of its own:
    # a description that #includes a FIFO would wait for ever.
    (export "$mark=1" && confined "$work" -- timeout -k 2 "$build_limit" \
        "$builder" -o "$work/program" "$work/${source##*/}") </dev/null >"$dir/build.log" 2>&1 &
    build=$!
    wait $build
    bstatus=$?
    sweep $build
    if [ $bstatus -eq 124 ] || [ $bstatus -eq 137 ]; then
        result="build timeout"
    elif [ $bstatus -ne 0 ] || [ ! -x "$work/program" ]; then
        result="build failed"
    fi

    if [ -z "$result" ]; then
        mv -- "$work/program" "$dir/program"
        rm -rf -- "$work" && mkdir -- "$work" && cp -- "$script" "$work/$script_name" ||
            fail "cannot prepare $work"
        rm -f -- "$dir"/run.* "$dir/report.xml"
        mkfifo -- "$dir/run.out.fifo" "$dir/run.err.fifo" || fail "cannot make a pipe in $dir"
        cap "$dir/run.out" <"$dir/run.out.fifo" &
        cap_out=$!
        cap "$dir/run.err" <"$dir/run.err.fifo" &
        cap_err=$!
        started=${EPOCHREALTIME/./}
        # Without the sandbox, timeout puts itself and the program in a
        # process group of their own, whose number is the pid of the
        # subshell that becomes timeout; the sandbox ends all of its
        # processes when it ends.
        # A fresh secret for each run, which its report must carry back.
        nonce=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
        (
            export "$mark=1"
            ulimit -c 0
            ulimit -f "$file_limit"
            confined "$work" "$work/$script_name" -- timeout -k 2 "$limit" \
                "$dir/program" -X "--test=$script_name" --report=/dev/fd/3 \
                "--report-nonce=$nonce"
        ) </dev/null >"$dir/run.out.fifo" 2>"$dir/run.err.fifo" 3>"$dir/report.xml" &
        run=$!
        { wait $run; } 2>/dev/null
        status=$?
        elapsed=$(((${EPOCHREALTIME/./} - started) / 1000000))
        sweep $run
        # A process that escaped the sweep may still hold the pipes open: the
        # logs are written with what came so far, 5 s on.
        for _ in $(seq 50); do
            kill -0 $cap_out 2>/dev/null || kill -0 $cap_err 2>/dev/null || break
            sleep 0.1
        done
        kill -TERM $cap_out $cap_err 2>/dev/null
        wait $cap_out $cap_err
        rm -f -- "$dir/run.out.fifo" "$dir/run.err.fifo"
        rm -rf -- "$work"
        [ -f "$dir/run.out.cut" ] || [ -f "$dir/run.err.cut" ] && cut=yes

        # The counts, from the report the program wrote to descriptor 3.
        counts=$(sed -n '2s/^<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)".*/\1 \2/p' \
            "$dir/report.xml")
        has_report=0
        if [ -n "$counts" ]; then
            has_report=1
            failed=${counts#* }
            passed=$((${counts% *} - failed))
        fi
        if [ $status -eq 124 ] || { [ $status -eq 137 ] && [ "$elapsed" -ge "$limit" ]; }; then
            result=timeout
            passed=0 failed=0 status=""
        elif [ $status -gt 128 ] && [ $status -lt 192 ]; then
            signal=$(kill -l $((status - 128)) 2>/dev/null) || signal=$((status - 128))
            result="crashed (SIG$signal)"
        elif [ $status -eq 1 ]; then
            result="description error: $(first_line "$dir/run.err")"
        elif [ $status -eq 2 ]; then
            result="script error: $(first_line "$dir/run.err" "$script_name:")"
        elif [ $has_report = 0 ] && { [ $status -eq 0 ] || [ $status -eq 3 ]; }; then
            result="no report"
        elif [ $((passed + failed)) -ne "$expectations" ] && { [ $status -eq 0 ] || [ $status -eq 3 ]; }; then
            result="report of $((passed + failed)) expectations, not $expectations"
            passed=0 failed=0
        elif ! grep -qF "<property name=\"nonce\" value=\"$nonce\"/>" "$dir/report.xml" &&
            { [ $status -eq 0 ] || [ $status -eq 3 ]; }; then
            result="report without this run's nonce"
            passed=0 failed=0
        elif [ $status -eq 0 ]; then
            result=passed
        elif [ $status -eq 3 ]; then
            result=failed
        elif [ $status -eq 4 ]; then
            result="display lost"
        else
            result="exit status $status"
        fi
    fi

    shown=$(cell "$result")
    [ -n "$cut" ] && shown="$shown; output cut"
    printf '%s\t%s\t%s\t%s\n' "$(cell "$name")" "$passed" "$failed" "$shown"
    printf '%s,%s,%s,%s,%s,%s\n' "$(csv "$name")" "$passed" "$failed" "$(csv "$(cell "$result")")" \
        "$status" "${cut:-no}" >>"$csvfile"
done
exit 0
