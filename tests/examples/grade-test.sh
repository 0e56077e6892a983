#!/usr/bin/env bash
# grade-test -- examples/course/grade.sh against a class that misbehaves:
# students that print without end, ignore SIGTERM and leave a process
# behind, crash, print a count line or write a report without running the
# script, name a bundle the script does not know, and rewrite and delete the
# script, fill their folder and try to write outside it; beside them the
# course's own sample class.
# The table and the CSV must say what each did, the run must keep within its
# limits, and nothing a student started may be left running.
# Usage: grade-test.sh BUILD_DIR
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$1" && pwd)
grade=$root/examples/course/grade.sh
work=$(mktemp -d)
tag=grade_test_$$_$RANDOM
trap 'rm -rf "$work"' EXIT
fail=0
complain() {
    echo "FAIL: $1"
    [ $# -gt 1 ] && sed 's/^/  | /' "$2"
    fail=1
}

# The builder from this checkout, quick to compile with, and a mark in every
# student's environment to find what they leave running.
export TESSAREL_BUILD=$root/bin/tessarel-build TESSAREL_BUILD_DIR=$build_dir
export CXXFLAGS="-O0 -g0" "$tag=1"
leftovers() {
    local p
    for p in /proc/[0-9]*; do
        grep -qzx "$tag=1" "$p/environ" 2>/dev/null && [ "${p#/proc/}" != $$ ] &&
            echo "${p#/proc/}: $(tr '\0' ' ' <"$p/cmdline")"
    done
}
script=$root/examples/course/inverter.test
cp -r "$root/examples/course/students" "$work/class"
cp "$root"/tests/examples/students/*.cc "$work/class/"

# Bad usage: no limit is not a limit.
for setting in GRADE_TIMEOUT=0 GRADE_TIMEOUT=ten GRADE_TIMEOUT= GRADE_TIMEOUT=-5 \
    GRADE_BUILD_TIMEOUT=0 GRADE_OUTPUT_LIMIT=1M GRADE_SANDBOX=maybe; do
    env "$setting" bash "$grade" "$script" "$work/class" >"$work/usage.out" 2>"$work/usage.err"
    status=$?
    if [ $status -ne 2 ] || [ -s "$work/usage.out" ] || ! grep -q '^usage: grade.sh' "$work/usage.err"
    then
        complain "$setting: status $status, not 2 with the usage line" "$work/usage.err"
    fi
done

# The class, in the sandbox where bwrap can make one.
sandboxed=0
bwrap --ro-bind / / --dev /dev --proc /proc --tmpfs /tmp --unshare-all --die-with-parent \
    --new-session true >/dev/null 2>&1 && sandboxed=1
started=$SECONDS
GRADE_TIMEOUT=2 GRADE_OUTPUT_LIMIT=65536 GRADE_FILE_LIMIT=1024 \
    bash "$grade" "$script" "$work/class" "$work/marks" >"$work/table" 2>"$work/grade.err"
status=$?
took=$((SECONDS - started))
[ $status -eq 0 ] || complain "grade.sh ended with $status" "$work/grade.err"
printf '%s\t%s\t%s\t%s\n' >"$work/table.want" \
    student passed failed result \
    0-vandal 4 0 passed \
    ada 4 0 passed \
    ben 1 3 failed \
    "cleo ray" 0 0 "build failed" \
    crash 0 0 "crashed (SIGSEGV)" \
    faker 0 0 "no report" \
    forger 0 0 "report of 2 expectations, not 4" \
    loud 0 0 "timeout; output cut" \
    replayer 0 0 "report without this run's nonce" \
    stranger 0 0 "script error: no probe, wire or bundle named 'out'" \
    stubborn 0 0 timeout
cmp -s "$work/table.want" "$work/table" ||
    complain "the table is not the expected one" <(diff "$work/table.want" "$work/table")
cat >"$work/csv.want" <<'CSV'
student,passed,failed,result,exit_status,output_cut
0-vandal,4,0,passed,0,no
ada,4,0,passed,0,no
ben,1,3,failed,3,no
cleo ray,0,0,build failed,,no
crash,0,0,crashed (SIGSEGV),139,no
faker,0,0,no report,0,no
forger,0,0,"report of 2 expectations, not 4",0,no
loud,0,0,timeout,,yes
replayer,0,0,report without this run's nonce,0,no
stranger,0,0,"script error: no probe, wire or bundle named 'out'",2,no
stubborn,0,0,timeout,,no
CSV
cmp -s "$work/csv.want" "$work/marks/grades.csv" ||
    complain "grades.csv is not the expected one" <(diff "$work/csv.want" "$work/marks/grades.csv")
# Ten builds on a busy machine, two runs stopped at 2 s (one 2 s later
# by SIGKILL): far less than a class that waited for its students.
[ $took -le 90 ] || complain "grading took $took s"
for stream in run.out run.err; do
    size=$(wc -c <"$work/marks/loud/$stream")
    [ "$size" -le 65600 ] || complain "loud's $stream holds $size bytes"
    grep -q '^\[grade.sh: [0-9]* bytes cut here\]$' "$work/marks/loud/$stream" ||
        complain "loud's $stream does not say where it was cut"
done
grep -q '^4 passed, 0 failed$' "$work/marks/faker/run.err" ||
    complain "faker's own count line is not in its run.err"
[ ! -e "$work/marks/0-vandal/work" ] || complain "the vandal's working folder was left"
cmp -s "$script" "$root/examples/course/inverter.test" || complain "the script changed"
sleep 0.2
leftovers >"$work/left"
[ -s "$work/left" ] && complain "processes left running" "$work/left"
if [ $sandboxed = 1 ]; then
    [ ! -e "$work/vandal-was-here" ] && [ ! -e "$work/marks/vandal-was-here" ] ||
        complain "the vandal wrote outside its folder in the sandbox"
    grep -q 'sent a datagram' "$work/marks/0-vandal/run.out" &&
        complain "the vandal reached the network in the sandbox"
    grep -q 'rewrote the script' "$work/marks/0-vandal/run.out" &&
        complain "the vandal rewrote its script in the sandbox"
else
    echo "SKIP the sandbox's checks: bwrap cannot make a sandbox here"
fi

# Without the sandbox: the time limit and the sweep still hold. The
# programs are those built above, handed over by a builder that copies them.
mkdir "$work/few"
cp "$work/class/ada.cc" "$work/class/stubborn.cc" "$work/class/faker.cc" "$work/few/"
cat >"$work/copier" <<'BUILDER'
#!/bin/sh
# copier -o PROGRAM SOURCE.cc: the program built for SOURCE in the first round.
name=${3##*/}
exec cp "$PREBUILT/${name%.cc}/program" "$2"
BUILDER
chmod +x "$work/copier"
started=$SECONDS
PREBUILT=$work/marks TESSAREL_BUILD=$work/copier GRADE_SANDBOX=none GRADE_TIMEOUT=2 \
    bash "$grade" "$script" "$work/few" >"$work/few.table" 2>"$work/few.err"
status=$?
took=$((SECONDS - started))
printf '%s\t%s\t%s\t%s\n' >"$work/few.want" \
    student passed failed result ada 4 0 passed faker 0 0 "no report" stubborn 0 0 timeout
[ $status -eq 0 ] || complain "grade.sh without a sandbox ended with $status" "$work/few.err"
cmp -s "$work/few.want" "$work/few.table" ||
    complain "the table without a sandbox is not the expected one" "$work/few.table"
grep -q 'no sandbox' "$work/few.err" || complain "no word that the programs run unconfined"
# One run stopped at 2 s and killed 2 s later, two short ones.
[ $took -le 12 ] || complain "grading without a sandbox took $took s"
sleep 0.2
leftovers >"$work/left"
[ -s "$work/left" ] && complain "processes left running without a sandbox" "$work/left"

# A description that #includes a FIFO: the build has a time limit too.
mkdir "$work/stuck"
mkfifo "$work/never"
printf '#include "%s"\n' "$work/never" >"$work/stuck/fifo.cc"
started=$SECONDS
GRADE_BUILD_TIMEOUT=2 bash "$grade" "$script" "$work/stuck" >"$work/stuck.table" 2>/dev/null
took=$((SECONDS - started))
printf '%s\t%s\t%s\t%s\n' student passed failed result fifo 0 0 "build timeout" >"$work/stuck.want"
cmp -s "$work/stuck.want" "$work/stuck.table" ||
    complain "a build that hangs is not a build timeout" "$work/stuck.table"
[ $took -le 10 ] || complain "the hanging build took $took s"

[ $fail = 0 ] && echo "grade.sh: all checks held"
exit $fail
