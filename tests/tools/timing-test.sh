#!/usr/bin/env bash
# timing-test.sh TIMING-CHECK ALU COUNTER TRI-STATE-BUS SCRIPT NO-PROBES -- the
# timing diagram as SVG
# (--timing-svg=FILE) without a display, read back by TIMING-CHECK.
#
# The ALU with a (key a pressed at 100): the switch a goes XXX at 107 and
# ONE at 110 (a gate's delays, 7 and 10). The sum's Xor follows: XXX at
# 107 + 7 = 114, ONE at 110 + 10 = 120. The multiplexer that puts the sum
# on z (s = 00) is a larger component (13 and 17): z is XXX from
# 114 + 13 = 127 and ONE from 120 + 17 = 137. c_out stays ZERO: the full
# adder's carry is a and (b xor c), and b xor c stays ZERO.
set -u
check=$1 alu=$2 counter=$3 bus=$4 bus_script=$5 no_probes=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
complain() { echo "FAIL: $*"; fail=1; }
command -v xmllint >/dev/null || { echo "xmllint is not installed"; exit 1; }

# 1. THE ALU: z's lane ends XXX from 127, ONE from 137, at the x positions of
#    those times on the picture's own axis; every lane agrees with the probe
#    lines of the same run.
printf '100 press a\n200 expect z ONE\n' >"$work/a.test"
(cd "$work" && "$alu" -X --test=a.test --timing-svg=alu.svg >/dev/null 2>err)
status=$?
[ $status = 0 ] || { complain "ALU: status $status, not 0"; cat "$work/err"; }
xmllint --noout "$work/alu.svg" 2>/dev/null || complain "alu.svg is not well-formed XML"
[ -z "$(find "$work" -name 'alu.svg.*')" ] || complain "a temporary picture was left behind"
"$check" "$work/alu.svg" >"$work/changes" || { complain "alu.svg cannot be read back:"; cat "$work/changes"; }
[ "$(grep '^z ' "$work/changes" | tail -n 2)" = "$(printf 'z 127 XXX\nz 137 ONE')" ] ||
    { complain "z does not end XXX at 127 and ONE at 137:"; cat "$work/changes"; }
[ "$(grep -c '^c_out ' "$work/changes")" -ge 1 ] || complain "no lane for c_out"
"$check" "$work/alu.svg" --probes "$work/err" >"$work/agree" ||
    { complain "the ALU's diagram and its probe lines differ:"; cat "$work/agree"; }

# The tri-state bus under its script: a lane floats (HIZ) between drivers;
# every lane agrees with the probe lines too.
(cd "$work" && "$bus" -X --test="$bus_script" --timing-svg=bus.svg >/dev/null 2>bus.err)
status=$?
[ $status = 0 ] || { complain "tri-state bus: status $status, not 0"; cat "$work/bus.err"; }
"$check" "$work/bus.svg" >"$work/bus.changes" || complain "bus.svg cannot be read back"
grep -q '^bus [0-9]* HIZ$' "$work/bus.changes" || complain "the bus's lane never floats"
# The register's word held, a Probe over four wires, is one bus lane in
# hexadecimal (5 from 366: held[2] and held[0] ONE), not a lane per wire.
grep -q '^held [0-9]* 5$' "$work/bus.changes" || complain "held is not one bus lane showing 5"
grep -q '^held\[' "$work/bus.changes" && complain "held is drawn as a lane per wire"
"$check" "$work/bus.svg" --probes "$work/bus.err" >"$work/agree" ||
    { complain "the tri-state bus's diagram and its probe lines differ:"; cat "$work/agree"; }

# 2. THE SAME RUN WITHOUT THE OPTION prints the same: the diagram adds
#    nothing to what a run shows, and --timing without a display is no window.
(cd "$work" && "$alu" -X --test=a.test >/dev/null 2>plain)
cmp -s "$work/err" "$work/plain" || complain "--timing-svg changed the run's standard error"
(cd "$work" && "$alu" -X --timing --test=a.test >/dev/null 2>timing)
status=$?
[ $status = 0 ] || complain "-X --timing: status $status, not 0"
cmp -s "$work/timing" "$work/plain" || complain "-X --timing changed the run's standard error"

# 3. THE COUNTER'S BUS: its values in order, leaving out the XXX phases, are
#    00, 01 ... 0f; both lanes agree with the probe lines.
(cd "$work" && "$counter" -X --timing-svg=counter.svg >/dev/null 2>counter.err)
status=$?
[ $status = 0 ] || { complain "counter: status $status, not 0"; cat "$work/counter.err"; }
"$check" "$work/counter.svg" >"$work/counter.changes" ||
    { complain "counter.svg cannot be read back:"; cat "$work/counter.changes"; }
values=$(awk '$1 == "count" && $3 !~ /[XUZ]/ { printf "%s ", $3 }' "$work/counter.changes")
[ "$values" = "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f " ] ||
    complain "the count's bus reads: $values"
"$check" "$work/counter.svg" --probes "$work/counter.err" >"$work/agree" ||
    { complain "the counter's diagram and its probe lines differ:"; cat "$work/agree"; }

# 4. NO PROBES (the 4-bit counter of the examples shows its count on
#    hexadecimal displays): the picture is the axis and a note, status 0,
#    nothing left behind; --timing without a display ends the same way.
(cd "$work" && "$no_probes" -X --timing-svg=none.svg --timing >/dev/null 2>none.err)
status=$?
[ $status = 0 ] || { complain "no probes: status $status, not 0"; cat "$work/none.err"; }
xmllint --noout "$work/none.svg" 2>/dev/null || complain "none.svg is not well-formed XML"
grep -q 'No probes' "$work/none.svg" || complain "the picture without probes has no note"
[ -z "$(find "$work" -name 'none.svg.*')" ] || complain "no probes: a temporary picture was left behind"

# 5. WHAT IS REFUSED: a picture that cannot be written (status 2, the file
#    named, nothing left behind); --timing with a value; --timing-svg without.
(cd "$work" && "$alu" -X --timing-svg=no/such/dir/t.svg >/dev/null 2>err)
status=$?
[ $status = 2 ] || complain "an unwritable --timing-svg: status $status, not 2"
grep -q 'no/such/dir/t.svg' "$work/err" || { complain "no message naming the picture:"; cat "$work/err"; }
for option in --timing=yes --timing-svg --timing-svg=; do
    "$alu" -X "$option" >/dev/null 2>"$work/err"
    status=$?
    [ $status = 2 ] || complain "$option: status $status, not 2"
    grep -q -- '--timing' "$work/err" || { complain "$option: no message naming it:"; cat "$work/err"; }
done

[ $fail = 0 ] && echo "--timing-svg holds"
exit $fail
