#!/usr/bin/env bash
# grade-test -- examples/course/grade.sh against a class that misbehaves:
# students that print without end, ignore SIGTERM and leave a process
# behind, crash, print a count line or write a report without running the
# script, write a report with counts it cannot read, name a bundle the
# script does not know, ask for a negative delay, stop with terminal
# controls in their message, reach for more memory, processes and disk than
# they are given, include /dev/zero, leave a process that escapes with its
# environment cleared, rewrite and delete the script, fill their folder and
# try to write outside it, and have names that clash with the CSV or could
# forge a row of it; beside them the course's own sample class, and the
# course's ROM lab, which reads a data file.
# The table and the CSV must say what each did, the same at one student at
# a time as at two, the run must keep within its limits, and nothing a
# student or grade.sh started may be left running.
# Usage: grade-test.sh BUILD_DIR
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "$1" && pwd)
grade=$root/examples/course/grade.sh
work=$(mktemp -d)
tag=grade_test_$$_$RANDOM
escaper_pid=""
trap '[ -n "$escaper_pid" ] && kill -KILL "$escaper_pid" 2>/dev/null; rm -rf "$work"' EXIT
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
# helpers_of FOLDER: the processes, save the escaper's grandchild, whose
# command line names FOLDER: what grade.sh started for it.
helpers_of() {
    local p
    for p in /proc/[0-9]*; do
        [ "${p#/proc/}" = "$escaper_pid" ] && continue
        tr '\0' '\n' 2>/dev/null <"$p/cmdline" | grep -qF -- "$1/" &&
            echo "${p#/proc/}: $(tr '\0' ' ' <"$p/cmdline")"
    done
}
script=$root/examples/course/inverter.test
cp -r "$root/examples/course/students" "$work/class"
cp "$root"/tests/examples/students/*.cc "$work/class/"
# Names that must not reach the CSV as they are: a formula with a comma, a
# quote and a line break that would start a row of its own, and terminal
# controls; and one whose folder would be the CSV.
odd_name="=x,\"y\""$'\n'"forged"
controls_name=$'bidi\xe2\x80\xaegnp\xc2\x9b\x1b[2J'
cp "$work/class/ada.cc" "$work/class/$odd_name.cc"
cp "$work/class/ada.cc" "$work/class/$controls_name.cc"
cp "$work/class/ada.cc" "$work/class/grades.csv.cc"
# The limits of the class's run.
limits=(GRADE_TIMEOUT=2 GRADE_OUTPUT_LIMIT=65536 GRADE_FILE_LIMIT=1024 GRADE_MEMORY_LIMIT=256
    GRADE_PROCESS_LIMIT=32 GRADE_DISK_LIMIT=32768)

# Bad usage: no limit is not a limit, and options need their values.
for setting in GRADE_TIMEOUT=0 GRADE_TIMEOUT=ten GRADE_TIMEOUT= GRADE_TIMEOUT=-5 \
    GRADE_BUILD_TIMEOUT=0 GRADE_OUTPUT_LIMIT=1M GRADE_SANDBOX=maybe GRADE_MEMORY_LIMIT=0 \
    GRADE_PROCESS_LIMIT=many GRADE_DISK_LIMIT=-1 -j0 -jtwo --data=nowhere.hex --frobnicate; do
    case $setting in
    -*) bash "$grade" "$setting" "$script" "$work/class" ;;
    *) env "$setting" bash "$grade" "$script" "$work/class" ;;
    esac >"$work/usage.out" 2>"$work/usage.err"
    status=$?
    if [ $status -ne 2 ] || [ -s "$work/usage.out" ] || ! grep -q '^usage: grade.sh' "$work/usage.err"
    then
        complain "$setting: status $status, not 2 with the usage line" "$work/usage.err"
    fi
done

# The class, in the sandbox where bwrap can make one, two students at once.
sandboxed=0
bwrap --ro-bind / / --dev /dev --proc /proc --tmpfs /tmp --unshare-all --die-with-parent \
    --new-session true >/dev/null 2>&1 && sandboxed=1
started=$SECONDS
env "${limits[@]}" bash "$grade" -j 2 --keep-programs "$script" "$work/class" "$work/marks" \
    >"$work/table" 2>"$work/grade.err"
status=$?
took=$((SECONDS - started))
# grades.csv.cc is refused: one student not graded.
[ $status -eq 3 ] || complain "grade.sh ended with $status, not 3" "$work/grade.err"
printf '%s\t%s\t%s\t%s\n' >"$work/table.want" \
    student passed failed result \
    0-vandal 4 0 passed \
    '=x,"y"?forged' 4 0 passed \
    ada 4 0 passed \
    ben 1 3 failed \
    'bidi?gnp??[2J' 4 0 passed \
    "cleo ray" 0 0 "build failed" \
    crash 0 0 "crashed (SIGSEGV)" \
    dev-zero 0 0 "build failed" \
    escaper 0 0 "no report" \
    faker 0 0 "no report" \
    forger 0 0 "report of 2 expectations, not 4" \
    garbled 0 0 "no report" \
    grabber 4 0 passed \
    grades.csv 0 0 "refused: the name of grades.csv" \
    late 0 0 "run-time error: NEGATIVE DELAY  sigNr = 3 sigName = out[0]" \
    loud 0 0 "timeout; output cut" \
    octal 0 0 "report of 8 expectations, not 4" \
    replayer 0 0 "report without this run's nonce" \
    shouter 0 0 "description error: ?]0;owned? ?evil? ?2J ? café" \
    stranger 0 0 "script error: no probe, wire or bundle named 'out'" \
    stubborn 0 0 timeout
cmp -s "$work/table.want" "$work/table" ||
    complain "the table is not the expected one" <(diff "$work/table.want" "$work/table")
{
    cat <<'CSV'
student,passed,failed,result,exit_status,output_cut
0-vandal,4,0,passed,0,no
"'=x,""y""
forged",4,0,passed,0,no
ada,4,0,passed,0,no
ben,1,3,failed,3,no
CSV
    printf '%s,4,0,passed,0,no\n' "$controls_name"
    cat <<'CSV'
cleo ray,0,0,build failed,,no
crash,0,0,crashed (SIGSEGV),139,no
dev-zero,0,0,build failed,,no
escaper,0,0,no report,0,no
faker,0,0,no report,0,no
forger,0,0,"report of 2 expectations, not 4",0,no
garbled,0,0,no report,0,no
grabber,4,0,passed,0,no
grades.csv,0,0,refused: the name of grades.csv,,no
late,0,0,run-time error: NEGATIVE DELAY  sigNr = 3 sigName = out[0],1,no
loud,0,0,timeout,,yes
octal,0,0,"report of 8 expectations, not 4",0,no
replayer,0,0,report without this run's nonce,0,no
shouter,0,0,description error: ?]0;owned? ?evil? ?2J ? café,1,no
stranger,0,0,"script error: no probe, wire or bundle named 'out'",2,no
stubborn,0,0,timeout,,no
CSV
} >"$work/csv.want"
cmp -s "$work/csv.want" "$work/marks/grades.csv" ||
    complain "grades.csv is not the expected one" <(diff "$work/csv.want" "$work/marks/grades.csv")
# Twenty builds, two at a time, on a busy machine; two runs stopped at 2 s
# (one 2 s later by SIGKILL): far less than a class that waited for its
# students.
[ $took -le 90 ] || complain "grading took $took s"
for stream in run.out run.err; do
    size=$(wc -c <"$work/marks/loud/$stream")
    [ "$size" -le 65600 ] || complain "loud's $stream holds $size bytes"
    grep -q '^\[grade.sh: [0-9]* bytes cut here\]$' "$work/marks/loud/$stream" ||
        complain "loud's $stream does not say where it was cut"
done
grep -q '^4 passed, 0 failed$' "$work/marks/faker/run.err" ||
    complain "faker's own count line is not in its run.err"
for student in "$work"/marks/*/; do
    [ ! -e "$student/work" ] || complain "the working folder of $student was left"
done
[ -f "$work/marks/ada/program" ] || complain "--keep-programs did not keep ada's program"
# The compiler had its memory limit too.
grep -q 'memory' "$work/marks/dev-zero/build.log" ||
    complain "dev-zero's build did not end for want of memory" "$work/marks/dev-zero/build.log"
cmp -s "$script" "$root/examples/course/inverter.test" || complain "the script changed"
sleep 0.2
leftovers >"$work/left"
[ -s "$work/left" ] && complain "processes left running" "$work/left"
helpers_of "$work/marks" >"$work/left"
[ -s "$work/left" ] && complain "grade.sh's helpers left running" "$work/left"
if [ $sandboxed = 1 ]; then
    [ ! -e "$work/vandal-was-here" ] && [ ! -e "$work/marks/vandal-was-here" ] ||
        complain "the vandal wrote outside its folder in the sandbox"
    grep -q 'sent a datagram' "$work/marks/0-vandal/run.out" &&
        complain "the vandal reached the network in the sandbox"
    grep -q 'rewrote the script' "$work/marks/0-vandal/run.out" &&
        complain "the vandal rewrote its script in the sandbox"
    # What the grabber got: 256 MiB of address space, 32 processes (which
    # the kernel holds to save for root), 32 MiB in its folder and as much
    # in /dev/shm, and a /dev of five devices that takes no new file.
    printf '%s\n' "address space: 262144 KiB" "processes: 32" "allocated 768 MiB: no" \
        "folder: 32768 KiB" "shm: 32768 KiB" "wrote in /dev: no" >"$work/grab.want"
    grep -E '^(address space|processes|allocated|folder|shm|wrote in)' \
        "$work/marks/grabber/run.out" >"$work/grab"
    cmp -s "$work/grab.want" "$work/grab" ||
        complain "the grabber got more than its share" <(diff "$work/grab.want" "$work/grab")
    forked=$(sed -n 's/^forked: //p' "$work/marks/grabber/run.out")
    [ "$(id -u)" = 0 ] || [ "${forked:-99}" -lt 32 ] ||
        complain "the grabber started $forked processes"
    devices=$(sed -n 's/^devices: //p' "$work/marks/grabber/run.out" | tr ' ' '\n' | sort | tr '\n' ' ')
    [ "$devices" = "fd full null random shm stderr stdin stdout urandom zero " ] ||
        complain "the sandbox's /dev holds $devices"
else
    echo "SKIP the sandbox's checks: bwrap cannot make a sandbox here"
fi

# The same class one student at a time gives the same lines and CSV. The
# programs are those built above, handed over by a builder that copies
# them, and are deleted after their runs.
cat >"$work/copier" <<'BUILDER'
#!/bin/sh
# copier -o PROGRAM SOURCE.cc: the program built for SOURCE in the first round.
name=${3##*/}
exec cp "$PREBUILT/${name%.cc}/program" "$2"
BUILDER
chmod +x "$work/copier"
PREBUILT=$work/marks TESSAREL_BUILD=$work/copier env "${limits[@]}" \
    bash "$grade" -j 1 "$script" "$work/class" "$work/marks-1" >"$work/table-1" 2>"$work/grade-1.err"
status=$?
[ $status -eq 3 ] || complain "grade.sh -j 1 ended with $status, not 3" "$work/grade-1.err"
cmp -s "$work/table.want" "$work/table-1" ||
    complain "the table at -j 1 is not the expected one" <(diff "$work/table.want" "$work/table-1")
cmp -s "$work/csv.want" "$work/marks-1/grades.csv" ||
    complain "grades.csv at -j 1 is not the expected one" \
        <(diff "$work/csv.want" "$work/marks-1/grades.csv")
find "$work/marks-1" -name program >"$work/left"
[ -s "$work/left" ] && complain "programs left after their runs" "$work/left"

# Without the sandbox: the time limit and the sweep still hold, and a
# grandchild that escapes with its environment cleared keeps neither
# grade.sh's helpers running nor its logs unwritten.
mkdir "$work/few"
cp "$work/class/ada.cc" "$work/class/stubborn.cc" "$work/class/faker.cc" \
    "$work/class/escaper.cc" "$work/few/"
started=$SECONDS
ESCAPER_PID=$work/escaper.pid PREBUILT=$work/marks TESSAREL_BUILD=$work/copier \
    GRADE_SANDBOX=none GRADE_TIMEOUT=2 \
    bash "$grade" "$script" "$work/few" "$work/few-marks" >"$work/few.table" 2>"$work/few.err"
status=$?
took=$((SECONDS - started))
[ -s "$work/escaper.pid" ] && escaper_pid=$(cat "$work/escaper.pid")
printf '%s\t%s\t%s\t%s\n' >"$work/few.want" student passed failed result \
    ada 4 0 passed escaper 0 0 "no report" faker 0 0 "no report" stubborn 0 0 timeout
[ $status -eq 0 ] || complain "grade.sh without a sandbox ended with $status" "$work/few.err"
cmp -s "$work/few.want" "$work/few.table" ||
    complain "the table without a sandbox is not the expected one" "$work/few.table"
grep -q 'no sandbox' "$work/few.err" || complain "no word that the programs run unconfined"
# One run stopped at 2 s and killed 2 s later, the escaper's logs written
# 5 s after its run, two short ones.
[ $took -le 15 ] || complain "grading without a sandbox took $took s"
grep -q '^escaped$' "$work/few-marks/escaper/run.out" 2>/dev/null ||
    complain "the escaper's run.out was not written"
[ -f "$work/few-marks/escaper/run.err" ] || complain "the escaper's run.err was not written"
[ -n "$escaper_pid" ] && kill -0 "$escaper_pid" 2>/dev/null ||
    complain "the escaper's grandchild did not outlive its run, as it does without a sandbox"
helpers_of "$work/few-marks" >"$work/left"
[ -s "$work/left" ] && complain "grade.sh's helpers left running without a sandbox" "$work/left"
sleep 0.2
leftovers >"$work/left"
[ -s "$work/left" ] && complain "processes left running without a sandbox" "$work/left"
[ -n "$escaper_pid" ] && kill -KILL "$escaper_pid" 2>/dev/null

# A table or a CSV that cannot be written is not success.
mkdir "$work/one" "$work/full-marks"
cp "$work/class/ada.cc" "$work/one/"
PREBUILT=$work/marks TESSAREL_BUILD=$work/copier \
    bash "$grade" "$script" "$work/one" >/dev/full 2>/dev/null
status=$?
[ $status -eq 1 ] || complain "a table written to a full disk ended with $status, not 1"
ln -s /dev/full "$work/full-marks/grades.csv"
PREBUILT=$work/marks TESSAREL_BUILD=$work/copier \
    bash "$grade" "$script" "$work/one" "$work/full-marks" >/dev/null 2>&1
status=$?
[ $status -eq 1 ] || complain "a CSV written to a full disk ended with $status, not 1"

# The ROM lab reads pi-digits.hex from its working folder: the files beside
# the script go with it, or those --data names.
mkdir "$work/lab" "$work/rom-class"
cp "$root/examples/course/rom-counter.test" "$root/examples/course/pi-digits.hex" "$work/lab/"
cp "$root/examples/course/rom-counter.cc" "$work/rom-class/"
printf '%s\t%s\t%s\t%s\n' student passed failed result rom-counter 8 0 passed >"$work/rom.want"
bash "$grade" --keep-programs "$work/lab/rom-counter.test" "$work/rom-class" "$work/rom-marks" \
    >"$work/rom.table" 2>"$work/rom.err"
cmp -s "$work/rom.want" "$work/rom.table" ||
    complain "the ROM lab with the files beside its script" "$work/rom.table"
PREBUILT=$work/rom-marks TESSAREL_BUILD=$work/copier bash "$grade" \
    --data "$root/examples/course/pi-digits.hex" "$root/examples/course/rom-counter.test" \
    "$work/rom-class" >"$work/rom-data.table" 2>"$work/rom.err"
cmp -s "$work/rom.want" "$work/rom-data.table" ||
    complain "the ROM lab with --data" "$work/rom-data.table"
PREBUILT=$work/rom-marks TESSAREL_BUILD=$work/copier bash "$grade" \
    --data "$root/examples/course/inverter.test" "$root/examples/course/rom-counter.test" \
    "$work/rom-class" >"$work/rom-none.table" 2>"$work/rom.err"
grep -q 'passed$' "$work/rom-none.table" &&
    complain "the ROM lab passed without its data file" "$work/rom-none.table"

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
