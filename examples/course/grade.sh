#!/usr/bin/env bash
# grade.sh -- builds every student's circuit description and runs it under
# one test script, printing one line per student.
#
#   grade.sh SCRIPT.test STUDENTS_DIR [OUT_DIR]
#
# Every STUDENTS_DIR/NAME.cc is one student, taken in sorted order (bytewise).
# It is built with tessarel-build (the one named by $TESSAREL_BUILD, else
# the one on PATH) into OUT_DIR/NAME/program and run as
#
#   program -X --test=SCRIPT.test
#
# with standard input from /dev/null and a time limit of $GRADE_TIMEOUT
# seconds (default 60). The line for the student, on standard output, is
#
#   NAME <TAB> PASSED <TAB> FAILED <TAB> STATUS
#
# PASSED and FAILED are taken from the program's "N passed, M failed" line
# (0 and 0 when there is none: a description error, a name the script does
# not find, a crash), STATUS is its exit status: 0 every expectation held,
# 3 one failed, 1 an error in the description, 2 the script does not fit the
# circuit, 128+N killed by signal N. A description that does not build
# gives STATUS build-failed, a run over the time limit STATUS timeout (at
# the limit the program is sent SIGTERM, 10 s later SIGKILL; a program that
# ends by a SIGKILL counts as timed out); in both PASSED and FAILED are 0.
#
# OUT_DIR/NAME/ keeps build.log (the compiler's messages), run.out and
# run.err (the program's standard output and standard error). Without
# OUT_DIR a temporary folder is used and removed at the end.
#
# Exit status: 0 when every student was graded, whatever the results; 1 when
# grading could not go on (no tessarel-build, OUT_DIR not writable); 2 on
# bad usage.
set -u
export LC_ALL=C

usage() {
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

[ $# -eq 2 ] || [ $# -eq 3 ] || usage
script="" students="" out=""
plain_path script "$1"
plain_path students "$2"
if [ ! -f "$script" ] || [ ! -r "$script" ]; then
    echo "grade.sh: cannot read the test script $1" >&2
    usage
fi
if [ ! -d "$students" ]; then
    echo "grade.sh: no such folder: $2" >&2
    usage
fi

builder=${TESSAREL_BUILD:-tessarel-build}
case $builder in
*/*) ;;
*)
    found=$(command -v -- "$builder") || fail "$builder is not on PATH (or set TESSAREL_BUILD)"
    builder=$found
    ;;
esac
if [ ! -f "$builder" ] || [ ! -x "$builder" ]; then
    fail "$builder is not an executable program"
fi
limit=${GRADE_TIMEOUT:-60}
case $limit in
'' | *[!0-9]*) fail "GRADE_TIMEOUT must be a whole number of seconds, not '$limit'" ;;
esac

if [ $# -eq 3 ]; then
    plain_path out "$3"
    mkdir -p -- "$out" || fail "cannot create $3"
else
    out=$(mktemp -d) || fail "cannot create a temporary folder"
    trap 'rm -rf -- "$out"' EXIT
fi

shopt -s nullglob
for source in "$students"/*.cc; do
    [ -f "$source" ] || continue
    name=${source##*/}
    name=${name%.cc}
    work=$out/$name
    mkdir -p -- "$work" || fail "cannot create $work"
    rm -f -- "$work/program" "$work/run.out" "$work/run.err"

    if ! "$builder" -o "$work/program" "$source" </dev/null >"$work/build.log" 2>&1 ||
        [ ! -x "$work/program" ]; then
        printf '%s\t0\t0\tbuild-failed\n' "$name"
        continue
    fi

    # -k: a program that ignores the polite signal is killed 10 s later.
    # (The braces keep the shell's own "Aborted" or "Killed" off the teacher's
    # terminal; the program's standard error goes to run.err in any case.)
    { timeout -k 10 "$limit" "$work/program" -X "--test=$script" \
        </dev/null >"$work/run.out" 2>"$work/run.err"; } 2>/dev/null
    status=$?
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
        printf '%s\t0\t0\ttimeout\n' "$name"
        continue
    fi

    # The count is the run's last line of its kind; only digits are taken.
    passed=0
    failed=0
    count=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$work/run.err" | tail -n 1)
    if [ -n "$count" ]; then
        passed=${count%% *}
        failed=${count#*, }
        failed=${failed%% *}
    fi
    printf '%s\t%s\t%s\t%s\n' "$name" "$passed" "$failed" "$status"
done
exit 0
