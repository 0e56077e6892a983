#!/usr/bin/env bash
# smoke-test.sh BIN_DIR -- the benchmark's quick test (ctest bench.smoke).
# The vector generator and the reference evaluator reproduce the workload's
# checksums on c432 and, with its flip-flops, on s27; the benchmark circuit,
# run on c17, c432 and s27 (its clock, reset and Dffs) for 200 vectors,
# writes exactly the reference evaluator's outputs and reports its events.
# Needs no Icarus Verilog.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

expected_sum() { awk -v f="$1" '$2 == f { print $1 }' "$here/expected.sha256"; }

for c in c432 s27; do
    "$bin/bench-vectors" "$here/netlists/$c.bench" 20000 >"$work/$c.vectors"
    "$bin/bench-reference" "$here/netlists/$c.bench" "$work/$c.vectors" >"$work/$c.settled"
    for f in $c.vectors $c.settled; do
        if [ "$(sha256sum <"$work/$f" | cut -d' ' -f1)" != "$(expected_sum "$f")" ]; then
            echo "$f: sha256 is not the workload's $(expected_sum "$f")"; fail=1
        fi
    done
done

for c in c17 c432 s27; do
    netlist=$here/netlists/$c.bench
    "$bin/bench-vectors" "$netlist" 200 >"$work/$c.200.vectors"
    "$bin/bench-reference" "$netlist" "$work/$c.200.vectors" >"$work/$c.200.settled"
    TESSAREL_BENCH_NETLIST=$netlist TESSAREL_BENCH_VECTORS=$work/$c.200.vectors \
        TESSAREL_BENCH_OUTPUT=$work/$c.200.out timeout 60 "$bin/bench-circuit" -X \
        </dev/null >/dev/null 2>"$work/$c.err"
    status=$?
    if [ "$status" != 0 ]; then
        echo "$c: bench-circuit ended with status $status:"; cat "$work/$c.err"; fail=1; continue
    fi
    if ! cmp -s "$work/$c.200.settled" "$work/$c.200.out"; then
        echo "$c: the outputs differ from the reference evaluator's:"
        diff -u --label "reference evaluator" --label "Tessarel" \
            "$work/$c.200.settled" "$work/$c.200.out" | head -n 20
        fail=1
    fi
    grep -Eq '^Events applied: [1-9][0-9]*$' "$work/$c.err" ||
        { echo "$c: no events line on standard error:"; cat "$work/$c.err"; fail=1; }
done
exit $fail
