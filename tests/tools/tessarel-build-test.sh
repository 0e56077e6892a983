#!/usr/bin/env bash
# tessarel-build turns a description into a program, and a description that
# does not compile into the compiler's message and a non-zero status.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

cat >"$work/inverter.cc" <<'CIRCUIT'
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

// A description may also return int from its build function.
int simnet() {
    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', One, "");
    Not(SD("1b", 0), in, out);
    Probe(SD("1c", 0), out, "", 0, 0);
    return 0;
}
CIRCUIT
if ! "$root/bin/tessarel-build" "$work/inverter.cc" -o "$work/inverter" >"$work/build.log" 2>&1; then
    echo "a good description did not build:"; cat "$work/build.log"; fail=1
elif ! "$work/inverter" -X >/dev/null 2>"$work/err"; then
    echo "the built program failed"; cat "$work/err"; fail=1
elif [ "$(tail -n 1 "$work/err")" != "Time = 20  Probe for out at 1c  Value = ZERO" ]; then
    echo "unexpected last line:"; tail -n 1 "$work/err"; fail=1
fi

cat >"$work/broken.cc" <<'CIRCUIT'
#include "Signal.h"
void simnet() { Signal a(1, "a") }
CIRCUIT
if "$root/bin/tessarel-build" "$work/broken.cc" -o "$work/broken" >/dev/null 2>"$work/broken.err"; then
    echo "a broken description built"; fail=1
elif ! grep -q "error" "$work/broken.err"; then
    echo "no compiler message for a broken description:"; cat "$work/broken.err"; fail=1
fi
exit $fail
