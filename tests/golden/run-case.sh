#!/usr/bin/env bash
# run-case.sh CASE GOLDEN_BIN_DIR CIRCUIT_BIN_DIR
# Runs one golden case and compares standard output, standard error and the
# exit status with the checked-in expectations. See tests/README.md.
set -u
case_file=$1 golden_bin=$2 circuit_bin=$3
dir=$(dirname "$case_file")
name=$(basename "$case_file" .case)

field() { sed -n "s/^$1:[[:space:]]*//p" "$case_file" | head -n 1; }
circuit=$(field circuit)
args=$(field args)
status=$(field status)
cpu=$(field cpu)
[ -n "$circuit" ] || { echo "$case_file: no 'circuit:' line"; exit 2; }
[ -n "$status" ] || status=0

if [ -x "$golden_bin/golden-$circuit" ]; then
    program=$golden_bin/golden-$circuit
elif [ -x "$circuit_bin/$circuit" ]; then
    program=$circuit_bin/$circuit
else
    echo "$case_file: no program for circuit '$circuit'"; exit 2
fi
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

expected_out=$dir/$name.out
[ -f "$expected_out" ] || expected_out=$dir/../banner.out
expected_err=$dir/$name.err
[ -f "$expected_err" ] || expected_err=/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
read -r -a argv <<<"$args"
# A case with NAME.vcd also writes a value change dump, compared like the
# streams.
expected_vcd=$dir/$name.vcd
[ -f "$expected_vcd" ] && argv+=("--vcd=$work/dump.vcd")
# The program sees its circuit's name as argv[0] and never a display; it
# runs in the cases' directory, so arguments name files there (scripts/).
# A case with a cpu: field runs under that CPU limit (in seconds): one the
# case's run stays far inside, so that only work growing out of proportion
# with the circuit runs into it (and the run is ended by a signal).
(cd "$dir" && unset DISPLAY && { [ -z "$cpu" ] || ulimit -t "$cpu"; } &&
    exec timeout 20 bash -c 'exec -a "$0" "$@"' "$circuit" "$program" "${argv[@]}") \
    </dev/null >"$work/out" 2>"$work/err"
rc=$?

fail=0
if ! diff -u --label "expected stdout" --label "actual stdout" "$expected_out" "$work/out"; then fail=1; fi
if ! diff -u --label "expected stderr" --label "actual stderr" "$expected_err" "$work/err"; then fail=1; fi
if [ -f "$expected_vcd" ] &&
    ! diff -u --label "expected dump" --label "actual dump" "$expected_vcd" "$work/dump.vcd"; then
    fail=1
fi
if [ "$rc" != "$status" ]; then echo "exit status: expected $status, got $rc"; fail=1; fi
exit $fail
