#!/usr/bin/env bash
# grade.sh -- builds every student's circuit description and runs it under
# one test script, printing a table with one line per student.
#
#   grade.sh [-j N] [--data FILE]... [--keep-programs] SCRIPT.test STUDENTS_DIR [OUT_DIR]
#
# Every STUDENTS_DIR/NAME.cc is one student, taken in sorted order (bytewise).
# It is built with tessarel-build (the one named by $TESSAREL_BUILD, else
# the one on PATH) into OUT_DIR/NAME/program and run, in an empty working
# folder that holds only a copy of the script and of its data files, as
#
#   program -X --test=SCRIPT.test --report=/dev/fd/3 --report-nonce=NONCE
#
# with standard input from /dev/null. The data files are those beside the
# script (every file in its folder that is not hidden), or, with --data,
# only those named; their copies, like the script's, are read-only.
# -j N grades N students at once (default: the number of cores), each with
# the same limits; the lines come in the students' order all the same.
# The program is deleted after its run, unless --keep-programs.
#
# The counts come from the JUnit report that the program writes to file
# descriptor 3, which this script opened; a program that only prints a
# count line gets none, a report must hold one result per "expect" line of
# the script, and it must carry NONCE, a random text new for each run. The
# table, on standard output, starts with a header line; each student's
# line is
#
#   NAME <TAB> PASSED <TAB> FAILED <TAB> RESULT
#
# RESULT is one of "passed", "failed" (an expectation did not hold),
# "description error: LINE", "script error: LINE", "run-time error: LINE"
# (the first line of the program's message), "crashed (SIGNAME)", "timeout",
# "build failed", "build timeout", "no report" (the program ended with no
# report written, or one that cannot be read), "report of N expectations,
# not M" (a report that is not of this script), "report without this run's
# nonce" (a report written before this run), "display lost", "exit status
# N", "refused: the name of grades.csv" (a student NAME.cc whose folder would
# be the CSV), "not graded: WHAT" (this script could not prepare the run);
# then "; output cut" when the program's standard output or standard error
# passed the cap. The counts are 0 and 0 save for "passed" and "failed".
# OUT_DIR/grades.csv holds the same with the exit status and the cut in
# columns of their own.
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
#   GRADE_MEMORY_LIMIT   MiB of address space of each process of a build or
#                        a run, the compiler's included (default 2048)
#   GRADE_PROCESS_LIMIT  processes (and threads) a build or a run may have at
#                        once (default 64)
#   GRADE_DISK_LIMIT     KiB that a build's or a run's working folder may
#                        hold in all, and /dev/shm beside it (default 262144);
#                        also the most one file of a build may hold
#
# When bwrap (bubblewrap) works, each build and run sees the file system
# read-only save its own working folder (a file system of its own of
# GRADE_DISK_LIMIT, which is also its TMPDIR; the script and the data files
# in it stay read-only), a /dev that holds only null, zero, full, random,
# urandom and a /dev/shm of GRADE_DISK_LIMIT, has no network and no
# capabilities, and every process it started ends with it. Without it the
# program runs with your rights: see README.md. GRADE_SANDBOX=none turns the
# sandbox off, GRADE_SANDBOX=bwrap makes it a must. Either way, every
# process a student started is ended before the student's line is printed,
# save one that left its session and cleared its environment without the
# sandbox.
#
# OUT_DIR/NAME/ keeps build.log (the compiler's messages), run.out and
# run.err (the program's standard output and standard error, capped) and
# report.xml; the working folder is removed after the build and the run.
# Without OUT_DIR a temporary folder is used and removed at the end.
#
# Exit status: 0 when every student was graded, whatever the results, and
# the table and the CSV were written; 1 when grading could not go on (no
# tessarel-build, OUT_DIR not writable, no sandbox where GRADE_SANDBOX=bwrap
# asks for one) or the table or the CSV could not be written in full; 2 on
# bad usage; 3 when a student could not be graded (its line says why).
set -u
export LC_ALL=C

usage() {
    [ $# -gt 0 ] && echo "grade.sh: $*" >&2
    echo "usage: grade.sh [-j N] [--data FILE]... [--keep-programs] SCRIPT.test STUDENTS_DIR [OUT_DIR]" >&2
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
# whole NAME VALUE: VALUE, which must be a whole number above 0 (0 is no
# "no limit"); anything else is bad usage.
whole() {
    case $2 in
    '' | *[!0-9]* | 0*) usage "$1 must be a whole number greater than 0, not '$2'" ;;
    esac
    [ ${#2} -le 9 ] || usage "$1 is too large: $2"
    printf '%s' "$2"
}
# positive VARIABLE DEFAULT: the environment variable's value, else DEFAULT,
# as by whole.
positive() {
    local value=${!1-}
    [ -z "${!1+set}" ] && value=$2
    whole "$1" "$value"
}

# THE ARGUMENTS: options anywhere before a "--", then the three names.
jobs="" keep_programs=0 data_named=()
names=()
while [ $# -gt 0 ]; do
    case $1 in
    -j) [ $# -ge 2 ] || usage "-j needs a number"; jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --jobs=*) jobs=${1#--jobs=}; shift ;;
    --data) [ $# -ge 2 ] || usage "--data needs a file"; data_named+=("$2"); shift 2 ;;
    --data=*) data_named+=("${1#--data=}"); shift ;;
    --keep-programs) keep_programs=1; shift ;;
    --) shift; names+=("$@"); break ;;
    -?*) usage "unknown option $1" ;;
    *) names+=("$1"); shift ;;
    esac
done
[ ${#names[@]} -eq 2 ] || [ ${#names[@]} -eq 3 ] || usage
script="" students="" out=""
plain_path script "${names[0]}"
plain_path students "${names[1]}"
[ -f "$script" ] && [ -r "$script" ] || usage "cannot read the test script ${names[0]}"
[ -d "$students" ] || usage "no such folder: ${names[1]}"
if [ -z "$jobs" ]; then
    jobs=$(nproc 2>/dev/null) || jobs=1
fi
jobs=$(whole "-j" "$jobs") || exit 2
limit=$(positive GRADE_TIMEOUT 60) || exit 2
build_limit=$(positive GRADE_BUILD_TIMEOUT 120) || exit 2
output_limit=$(positive GRADE_OUTPUT_LIMIT 1048576) || exit 2
file_limit=$(positive GRADE_FILE_LIMIT 65536) || exit 2
memory_limit=$(positive GRADE_MEMORY_LIMIT 2048) || exit 2
process_limit=$(positive GRADE_PROCESS_LIMIT 64) || exit 2
disk_limit=$(positive GRADE_DISK_LIMIT 262144) || exit 2
case ${GRADE_SANDBOX-} in
'' | bwrap | none) ;;
*) usage "GRADE_SANDBOX must be bwrap or none, not '$GRADE_SANDBOX'" ;;
esac
for tool in timeout perl; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing"
done

script=$(cd -- "$(dirname -- "$script")" && pwd)/${script##*/}
script_name=${script##*/}

# The data files: those named, else every file beside the script that is
# not hidden; each lands in the working folder under its own name.
data=()
if [ ${#data_named[@]} -gt 0 ]; then
    for file in "${data_named[@]}"; do
        plain_path file "$file"
        [ -f "$file" ] && [ -r "$file" ] || usage "cannot read the data file ${file#./}"
        data+=("$(cd -- "$(dirname -- "$file")" && pwd)/${file##*/}")
    done
else
    for file in "${script%/*}"/*; do
        [ -f "$file" ] && [ -r "$file" ] && data+=("$file")
    done
fi
declare -A data_seen=(["$script_name"]=1)
kept=()
for file in "${data[@]}"; do
    base=${file##*/}
    [ "$file" = "$script" ] && continue
    [ -n "${data_seen[$base]-}" ] && usage "two data files, or a data file and the script, named $base"
    data_seen[$base]=1
    kept+=("$file")
done
data=("${kept[@]}")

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

if [ ${#names[@]} -eq 3 ]; then
    plain_path out "${names[2]}"
    mkdir -p -- "$out" || fail "cannot create ${names[2]}"
    out=$(cd -- "$out" && pwd) || fail "cannot enter ${names[2]}"
    # Hidden, so no student's folder can be it: a hidden NAME.cc is no student.
    scratch=$(mktemp -d "$out/.grade.XXXXXX") || fail "cannot write in $out"
    trap 'rm -rf -- "$scratch"' EXIT
else
    out=$(mktemp -d) || fail "cannot create a temporary folder"
    scratch=$out/.grade
    mkdir -- "$scratch" || fail "cannot write in $out"
    trap 'rm -rf -- "$out"' EXIT
fi

# The sandbox: bwrap with everything read-only but the working folder, a
# file system of its own of GRADE_DISK_LIMIT; a /dev that cannot be written
# to, with the few devices a program uses and a bounded /dev/shm.
disk_bytes=$((disk_limit * 1024))
sandbox_base=(bwrap --ro-bind / / --tmpfs /dev)
for device in null zero full random urandom; do
    sandbox_base+=(--dev-bind "/dev/$device" "/dev/$device")
done
sandbox_base+=(--symlink /proc/self/fd /dev/fd --symlink /proc/self/fd/0 /dev/stdin
    --symlink /proc/self/fd/1 /dev/stdout --symlink /proc/self/fd/2 /dev/stderr
    --size "$disk_bytes" --tmpfs /dev/shm --remount-ro /dev --proc /proc
    --unshare-all --cap-drop ALL --die-with-parent --new-session)
sandbox=none
if [ "${GRADE_SANDBOX-}" != none ] && command -v bwrap >/dev/null 2>&1 &&
    "${sandbox_base[@]}" --size "$disk_bytes" --tmpfs /tmp -- true >/dev/null 2>&1; then
    sandbox=bwrap
fi
if [ "${GRADE_SANDBOX-}" = bwrap ] && [ $sandbox != bwrap ]; then
    fail "GRADE_SANDBOX=bwrap, but bwrap is missing or cannot make a sandbox here"
fi
[ $sandbox = none ] &&
    echo "grade.sh: no sandbox (bwrap): the programs run with your rights, see README.md" >&2

# Without the sandbox the kernel counts every process of the user against
# the process limit: it is set to those running now plus the limit for each
# student graded at once. In the sandbox it counts only the sandbox's own.
own_tasks=0
if [ $sandbox = none ]; then
    uid=$(id -u)
    own_tasks=$(grep -l "^Uid:[[:space:]]*${uid}[[:space:]]" /proc/[0-9]*/task/[0-9]*/status 2>/dev/null | wc -l)
fi

# confined FSIZE WORK BIND... -- COMMAND...: runs COMMAND in WORK under the
# memory, process and core limits and FSIZE KiB a file, in the sandbox when
# there is one. Each BIND is "ro HOST NAME" (the file HOST, read-only, as
# WORK/NAME) or "rw HOST" (the folder HOST writable where it lies); without
# the sandbox they are left out, the copies in WORK made already.
confined() {
    local fsize=$1 work=$2 binds=()
    shift 2
    while [ "$1" != -- ]; do
        case $1 in
        ro) binds+=(--ro-bind "$2" "$work/$3") && shift 3 ;;
        rw) binds+=(--bind "$2" "$2") && shift 2 ;;
        *) return 2 ;;
        esac
    done
    shift
    local memory=$((memory_limit * 1024))
    if [ $sandbox = bwrap ]; then
        exec "${sandbox_base[@]}" --size "$disk_bytes" --tmpfs "$work" "${binds[@]}" \
            --chdir "$work" --setenv TMPDIR "$work" -- \
            bash -c 'ulimit -c 0 -v "$1" -u "$2" -f "$3" && shift 3 && exec "$@"' \
            limits "$memory" "$process_limit" "$fsize" "$@"
    fi
    export TMPDIR=$work
    ulimit -c 0 -v "$memory" -u $((own_tasks + jobs * process_limit)) -f "$fsize" &&
        cd -- "$work" && exec "$@"
}

# Marks in the environment of everything started for a student (one for
# each student) and of the output helpers, by which the processes left
# behind are found (also one that left its process group).
mark=GRADE_RUN_$$_$RANDOM$RANDOM
# sweep PGID PATTERN: ends the process group and every process whose
# environment holds a line PATTERN (an extended regular expression).
sweep() {
    [ "$1" -gt 1 ] && kill -KILL -- "-$1" 2>/dev/null
    local file pid found
    for _ in 1 2 3 4 5; do
        found=0
        for file in $(grep -lzxE -- "$2" /proc/[0-9]*/environ 2>/dev/null); do
            pid=${file#/proc/}
            pid=${pid%/environ}
            [ "$pid" != $$ ] && kill -KILL "$pid" 2>/dev/null && found=1
        done
        [ $found = 0 ] && break
        sleep 0.1
    done
}

# The output helper: copies standard input to FILE, keeping the first and
# the last HALF bytes with a line between them that says how much was cut;
# FILE.cut then holds that number. Reads to the end however much comes, so
# the program is never held up by a full pipe; SIGTERM ends the reading and
# the file is written with what came.
cap_code='
    my ($file, $half) = @ARGV;
    binmode STDIN;
    my ($head, $tail, $total) = ("", "", 0);
    $SIG{TERM} = sub { };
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
'

# cell TEXT: TEXT as one table cell: one line, at most 160 characters, with
# every control character (C0, DEL, C1 as a byte or as UTF-8), every
# bidirectional override or isolate and the line and paragraph separators
# shown as "?", and so is a byte that is not part of well-formed UTF-8.
cell() {
    perl -e '
        my @out;
        for my $c ($ARGV[0] =~ /([\x00-\x7f]|[\xc2-\xdf][\x80-\xbf]|\xe0[\xa0-\xbf][\x80-\xbf]|[\xe1-\xec\xee\xef][\x80-\xbf]{2}|\xed[\x80-\x9f][\x80-\xbf]|\xf0[\x90-\xbf][\x80-\xbf]{2}|[\xf1-\xf3][\x80-\xbf]{3}|\xf4[\x80-\x8f][\x80-\xbf]{2}|[\x80-\xff])/gs) {
            my $bad = $c =~ /^(?:[\x00-\x1f\x7f]|\xc2[\x80-\x9f]|\xe2\x80[\xa8-\xae]|\xe2\x81[\xa6-\xa9])$/
                || (length($c) == 1 && ord($c) > 0x7f);
            push @out, $bad ? "?" : $c;
        }
        @out = (@out[0 .. 156], ".", ".", ".") if @out > 160;
        print @out;
    ' -- "$1"
}
# csv TEXT: TEXT as one CSV field: one that starts with a character a
# spreadsheet takes for a formula gets a single quote before it, and one
# that holds a comma, a quote, a line break or spaces at an end is quoted.
csv() {
    local text=$1
    case $text in
    [=+@-]* | $'\t'* | $'\r'*) text="'$text" ;;
    esac
    case $text in
    *[,\"$'\r\n']* | ' '* | *' ') printf '"%s"' "${text//\"/\"\"}" ;;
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

# The number of expectations in the script: an honest report has as many.
expectations=$(grep -cE '^[[:space:]]*[0-9]+[[:space:]]+expect[[:space:]]' "$script")

# grade INDEX NAME SOURCE: grades one student; leaves the table's line in
# $scratch/INDEX.table, the CSV's in INDEX.csv, then INDEX.done, or
# INDEX.trouble when the student could not be graded.
grade() {
    local index=$1 name=$2 source=$3
    local own=${mark}_$index
    local dir=$out/$name
    local work=$dir/work
    local passed=0 failed=0 result="" status="" cut="" trouble=0
    trap - INT TERM
    if [ "$name" = grades.csv ]; then
        result="refused: the name of grades.csv"
        trouble=1
    elif ! { rm -rf -- "$dir" && mkdir -p -- "$work" "$dir/bin"; } 2>/dev/null; then
        result="not graded: cannot create its folder"
        trouble=1
    else
        if [ $sandbox = none ] && ! cp -- "$source" "$work/"; then
            result="not graded: cannot copy its source"
            trouble=1
        else
            build_one
            [ -z "$result" ] && run_one
        fi
        chmod -R u+w -- "$work" 2>/dev/null
        rm -rf -- "${dir:?}/bin" "$work"
        [ $keep_programs = 1 ] || rm -f -- "$dir/program"
    fi

    local shown
    shown=$(cell "$result")
    [ -n "$cut" ] && shown="$shown; output cut"
    printf '%s\t%s\t%s\t%s\n' "$(cell "$name")" "$passed" "$failed" "$shown" \
        >"$scratch/$index.table"
    printf '%s,%s,%s,%s,%s,%s\n' "$(csv "$name")" "$passed" "$failed" \
        "$(csv "$(cell "$result")")" "$status" "${cut:-no}" >"$scratch/$index.csv"
    [ $trouble = 1 ] && : >"$scratch/$index.trouble"
    : >"$scratch/$index.done"
}

# build_one: the build, within grade's variables, in the same confinement
# as the run and with a time limit of its own: a description that
# #includes a FIFO would wait for ever, one that #includes /dev/zero would
# fill the memory.
build_one() {
    (export "$own=1" && confined "$disk_limit" "$work" ro "$source" "${source##*/}" \
        rw "$dir/bin" -- timeout -k 2 "$build_limit" "$builder" -o "$dir/bin/program" \
        "$work/${source##*/}") </dev/null >"$dir/build.log" 2>&1 &
    local build=$!
    wait $build
    local bstatus=$?
    sweep $build "$own=1"
    chmod -R u+w -- "$work" 2>/dev/null
    rm -rf -- "$work"
    if [ $bstatus -eq 124 ] || [ $bstatus -eq 137 ]; then
        result="build timeout"
    elif [ $bstatus -ne 0 ] || [ ! -x "$dir/bin/program" ]; then
        result="build failed"
    fi
}

# run_one: the run of the program built, within grade's variables.
run_one() {
    mv -- "$dir/bin/program" "$dir/program" || {
        result="not graded: cannot move its program"
        trouble=1
        return
    }
    local binds=(ro "$script" "$script_name") file
    for file in "${data[@]}"; do
        binds+=(ro "$file" "${file##*/}")
    done
    if ! mkdir -- "$work"; then
        result="not graded: cannot create its working folder"
        trouble=1
        return
    fi
    if [ $sandbox = none ]; then
        cp -- "$script" "${data[@]}" "$work/" && chmod a-w -- "$work"/* || {
            result="not graded: cannot copy the script and its data files"
            trouble=1
            return
        }
        binds=()
    fi
    rm -f -- "$dir"/run.* "$dir/report.xml"
    if ! mkfifo -- "$dir/run.out.fifo" "$dir/run.err.fifo"; then
        result="not graded: cannot make a pipe"
        trouble=1
        return
    fi
    # The helpers are the processes themselves, so that ending them ends
    # what holds the pipes; they carry a mark of their own.
    env "$mark=helper" perl -e "$cap_code" "$dir/run.out" "$((output_limit / 2))" \
        <"$dir/run.out.fifo" &
    local cap_out=$!
    env "$mark=helper" perl -e "$cap_code" "$dir/run.err" "$((output_limit / 2))" \
        <"$dir/run.err.fifo" &
    local cap_err=$!
    local started=${EPOCHREALTIME/./}
    # A fresh secret for each run, which its report must carry back.
    local nonce
    nonce=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # Without the sandbox, timeout puts itself and the program in a process
    # group of their own, whose number is the pid of the subshell that
    # becomes timeout; the sandbox ends all of its processes when it ends.
    (export "$own=1" && confined "$file_limit" "$work" "${binds[@]}" -- \
        timeout -k 2 "$limit" "$dir/program" -X "--test=$script_name" \
        --report=/dev/fd/3 "--report-nonce=$nonce") \
        </dev/null >"$dir/run.out.fifo" 2>"$dir/run.err.fifo" 3>"$dir/report.xml" &
    local run=$!
    { wait $run; } 2>/dev/null
    status=$?
    local elapsed=$(((${EPOCHREALTIME/./} - started) / 1000000))
    sweep $run "$own=1"
    # A process that escaped the sweep may still hold the pipes open: the
    # logs are written with what came so far, 5 s on.

    for _ in $(seq 50); do
        kill -0 $cap_out 2>/dev/null || kill -0 $cap_err 2>/dev/null || break
        sleep 0.1
    done
    kill -TERM $cap_out $cap_err 2>/dev/null
    for _ in $(seq 20); do
        kill -0 $cap_out 2>/dev/null || kill -0 $cap_err 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL $cap_out $cap_err 2>/dev/null
    wait $cap_out $cap_err 2>/dev/null
    rm -f -- "$dir/run.out.fifo" "$dir/run.err.fifo"
    chmod -R u+w -- "$work" 2>/dev/null
    rm -rf -- "$work"
    [ -f "$dir/run.out.cut" ] || [ -f "$dir/run.err.cut" ] && cut=yes

    # The counts, from the report the program wrote to descriptor 3: whole
    # numbers in decimal, no more failed than run; anything else is none.
    local head tests=0 fails=0 has_report=0
    head=$(sed -n 2p "$dir/report.xml" 2>/dev/null)
    local form='^<testsuites tests="([0-9]{1,9})" failures="([0-9]{1,9})"[ >]'
    if [[ $head =~ $form ]]; then
        tests=$((10#${BASH_REMATCH[1]}))
        fails=$((10#${BASH_REMATCH[2]}))
        [ $fails -le $tests ] && has_report=1
    fi
    local ran=$((status == 0 || status == 3))
    local diagnostic
    if [ $status -eq 124 ] || { [ $status -eq 137 ] && [ "$elapsed" -ge "$limit" ]; }; then
        result=timeout
        status=""
    elif [ $status -gt 128 ] && [ $status -lt 192 ]; then
        local signal
        signal=$(kill -l $((status - 128)) 2>/dev/null) || signal=$((status - 128))
        result="crashed (SIG$signal)"
    elif [ $status -eq 1 ] &&
        diagnostic=$(grep -a -m 1 -E '^(NEGATIVE DELAY|TIME OVERFLOW)( |$)' "$dir/run.err"); then
        # The run stopped itself: the simulator's own diagnostic, which
        # follows the counts of the capture and the warnings.
        result="run-time error: $diagnostic"
    elif [ $status -eq 1 ]; then
        result="description error: $(first_line "$dir/run.err")"
    elif [ $status -eq 2 ]; then
        result="script error: $(first_line "$dir/run.err" "$script_name:")"
    elif [ $ran = 1 ] && [ $has_report = 0 ]; then
        result="no report"
    elif [ $ran = 1 ] && [ "$tests" -ne "$expectations" ]; then
        result="report of $tests expectations, not $expectations"
    elif [ $ran = 1 ] &&
        ! grep -qF "<property name=\"nonce\" value=\"$nonce\"/>" "$dir/report.xml"; then
        result="report without this run's nonce"
    elif [ $status -eq 0 ]; then
        result=passed
    elif [ $status -eq 3 ]; then
        result=failed
    elif [ $status -eq 4 ]; then
        result="display lost"
    else
        result="exit status $status"
    fi
    if [ "$result" = passed ] || [ "$result" = failed ]; then
        failed=$fails
        passed=$((tests - fails))
    fi
}

# Grading cut short leaves nothing running: the students' graders, then
# whatever carries a mark.
stop_all() {
    local pid
    for pid in $(jobs -p); do
        kill -KILL "$pid" 2>/dev/null
    done
    sweep 0 "${mark}_[0-9]+=1|$mark=helper"
}
trap 'stop_all; exit 130' INT
trap 'stop_all; exit 143' TERM
# A reader of the table that goes away is a table not written in full.
table_lost=0
trap 'table_lost=1' PIPE

csvfile=$out/grades.csv
printf 'student,passed,failed,result,exit_status,output_cut\n' >"$csvfile" ||
    fail "cannot write $csvfile"
csv_lost=0
printf 'student\tpassed\tfailed\tresult\n' || table_lost=1

# flush: prints, in the students' order, the lines of those graded so far;
# a student whose grader ended without a line gets one that says so.
printed=0 troubled=0
flush() {
    local file
    while [ $printed -lt $count ]; do
        file=$scratch/$printed
        if [ ! -f "$file.done" ]; then
            kill -0 "${pids[$printed]}" 2>/dev/null && return
            printf '%s\t0\t0\tnot graded: its grader ended\n' "$(cell "${students_named[$printed]}")" \
                >"$file.table"
            printf '%s,0,0,not graded: its grader ended,,no\n' \
                "$(csv "${students_named[$printed]}")" >"$file.csv"
            : >"$file.trouble"
        fi
        cat -- "$file.table" || table_lost=1
        cat -- "$file.csv" >>"$csvfile" || csv_lost=1
        [ -f "$file.trouble" ] && troubled=1
        printed=$((printed + 1))
    done
}

shopt -s nullglob
count=0 pids=() students_named=()
for source in "$students"/*.cc; do
    [ -f "$source" ] || continue
    name=${source##*/}
    name=${name%.cc}
    case $name in
    . | .. | '') continue ;; # never a folder of its own (the glob skips them)
    esac
    source=$(cd -- "$(dirname -- "$source")" && pwd)/${source##*/}
    while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do
        wait -n 2>/dev/null
        flush
    done
    students_named[count]=$name
    grade "$count" "$name" "$source" &
    pids[count]=$!
    count=$((count + 1))
    flush
done
while [ $printed -lt $count ]; do
    wait -n 2>/dev/null || sleep 0.1
    flush
done
[ $table_lost = 0 ] || fail "the table could not be written in full"
[ $csv_lost = 0 ] || fail "cannot write $csvfile in full"
[ $troubled = 0 ] || exit 3
exit 0
