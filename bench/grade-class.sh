#!/usr/bin/env bash
# grade-class -- times examples/course/grade.sh on a generated class, one
# student at a time and two at once. The class holds a quarter each of
# right inverters, wrong ones (a one-input And, a buffer), descriptions that do not compile
# and ones that loop until their time limit; the two runs must agree.
# Not run by make test: it takes minutes.
# Usage: bench/grade-class.sh [BUILD_DIR [STUDENTS]]   (default build, 60)
set -u
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build}" && pwd) || exit 2
size=${2:-60}
case $size in
'' | *[!0-9]* | 0*) echo "grade-class: STUDENTS must be a whole number above 0" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSAREL_BUILD=$root/bin/tessarel-build TESSAREL_BUILD_DIR=$build_dir
export GRADE_TIMEOUT=${GRADE_TIMEOUT:-5}

mkdir "$work/class"
body() {
    case $1 in
    0) echo 'Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, '"'i'"', Zero, "");
    Not(SD("1b", 0), in, out);
    Probe(SD("1c", 0), out, "", 0, 0);' ;;
    1) echo 'Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, '"'i'"', Zero, "");
    And(SD("1b", 0), in, out);
    Probe(SD("1c", 0), out, "", 0, 0);' ;;
    2) echo 'Signal in(1, "in") out(1, "out");' ;;
    3) echo 'for (volatile int i = 0;; i = i + 1) {
    }' ;;
    esac
}
for ((i = 0; i < size; i++)); do
    printf '#include "Tessarel.h"\n\nvoid simnet() {\n    %s\n}\n' "$(body $((i % 4)))" \
        >"$work/class/$(printf 's%03d' "$i").cc"
done

script=$root/examples/course/inverter.test
echo "grade-class: $size students, GRADE_TIMEOUT=$GRADE_TIMEOUT, $(nproc) cores"
for jobs in 1 2; do
    started=${EPOCHREALTIME/./}
    bash "$root/examples/course/grade.sh" -j $jobs "$script" "$work/class" "$work/marks-$jobs" \
        >"$work/table-$jobs" 2>"$work/err-$jobs"
    status=$?
    took=$(((${EPOCHREALTIME/./} - started) / 1000))
    printf 'grade-class: -j %d: %d.%03d s, exit status %d\n' $jobs $((took / 1000)) \
        $((took % 1000)) $status
    cut -f 4 "$work/table-$jobs" | tail -n +2 | sort | uniq -c | sed 's/^/    /'
done
cmp -s "$work/table-1" "$work/table-2" || { echo "grade-class: the tables differ" >&2; exit 1; }
