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

# Without -o the program lands in the current folder, named after the first
# source; words after -- reach the compiler.
cat >"$work/labelled.cc" <<'CIRCUIT'
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"
void simnet() {
    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', One, "");
    Not(SD("1b", 0), in, out);
    Probe(SD("1c", 0), out, LABEL, 0, 0);
}
CIRCUIT
if ! (cd "$work" && "$root/bin/tessarel-build" labelled.cc -- -DLABEL='"inverted"') \
    >"$work/labelled.log" 2>&1; then
    echo "arguments after -- did not reach the compiler:"; cat "$work/labelled.log"; fail=1
elif [ "$("$work/labelled" -X 2>&1 >/dev/null | tail -n 1)" != \
    "Time = 20  Probe for inverted at 1c  Value = ZERO" ]; then
    echo "./labelled did not show the probe labelled by -D"; fail=1
fi

# CXX names the compiler; a failing compiler is status 1. Usage errors are 2.
CXX=false "$root/bin/tessarel-build" "$work/inverter.cc" -o "$work/never" 2>/dev/null
[ $? = 1 ] || { echo "a failing CXX did not give status 1"; fail=1; }
"$root/bin/tessarel-build" --frobnicate "$work/inverter.cc" 2>/dev/null
[ $? = 2 ] || { echo "an unknown option did not give status 2"; fail=1; }
"$root/bin/tessarel-build" --help | grep -q '^usage: tessarel-build' ||
    { echo "--help printed no usage on standard output"; fail=1; }

# A checkout without a built library that cannot be written: one line, status 2.
mkdir "$work/checkout"
cp -r "$root/bin" "$root/include" "$root/CMakeLists.txt" "$work/checkout/"
chmod -R a+rX,a-w "$work/checkout"
chmod 755 "$work"
unprivileged=()  # root writes anywhere: the read-only case needs another user
[ "$(id -u)" = 0 ] && unprivileged=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
TESSAREL_BUILD_DIR="$work/checkout/build" "${unprivileged[@]}" "$work/checkout/bin/tessarel-build" \
    "$work/inverter.cc" -o "$work/never" >"$work/ro.out" 2>"$work/ro.err"
status=$?
chmod -R u+w "$work/checkout"
if [ $status != 2 ] || [ "$(wc -l <"$work/ro.err")" != 1 ] ||
    ! grep -q "^tessarel-build: the library is not built in $work/checkout/build" "$work/ro.err"; then
    echo "a read-only checkout without a library: status $status, message:"; cat "$work/ro.err"
    fail=1
fi
exit $fail
