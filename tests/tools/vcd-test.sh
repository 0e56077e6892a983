#!/usr/bin/env bash
# vcd-test.sh check|roundtrip VCD_CHECK VCD_CIRCUIT SCRIPT ALU
#
# check:     vcd-circuit runs its script with a dump; the dump must be sound
#            and agree with the probe lines of the same run, and the one-bit
#            ALU's dump must be sound. Dumps broken on purpose must be
#            rejected, each for its own fault, so a lax checker cannot pass.
# roundtrip: both dumps go through the waveform viewer's converters (VCD to
#            FST and back) and must come back with the same changes. vcd2fst
#            exits 0 even on input it could not read, so only the comparison
#            tells whether the round trip kept everything.
set -u
usage() {
    echo "usage: vcd-test.sh check|roundtrip VCD_CHECK VCD_CIRCUIT SCRIPT ALU"
    exit 2
}
[ $# -eq 5 ] || usage
mode=$1 check=$2 circuit=$3 script=$4 alu=$5
case $mode in check | roundtrip) ;; *) usage ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
fail=0

problem() { echo "FAIL: $*"; fail=1; }

# The test circuit: -T 600 takes in every line of its script (the last at 554).
"$circuit" -X -T 600 --test="$script" --vcd=circuit.vcd >circuit.out 2>circuit.err
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: vcd-circuit exited with $status; its standard error ends:"
    tail -n 20 circuit.err
    exit 1
fi

# The ALU with every key pressed, so that each of its wires has changes.
printf '%s\n' '50 press a' '100 press b' '150 press 1' '200 press c' '250 press 0' \
    '300 press 1' >alu.test
"$alu" -X --test=alu.test --vcd=alu.vcd >alu.out 2>alu.err
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: 1-bit-ALU exited with $status; its standard error ends:"
    tail -n 20 alu.err
    exit 1
fi

# expect_ok WHAT ARGS...: the checker accepts.
expect_ok() {
    local what=$1
    shift
    if "$check" "$@" >check.out 2>&1; then
        sed 's/^/  /' check.out
    else
        problem "$what:"
        sed 's/^/  /' check.out
    fi
}

# expect_fault WHAT PATTERN ARGS...: the checker exits 1 with one line that
# matches PATTERN (an extended regular expression for the whole line).
expect_fault() {
    local what=$1 pattern=$2
    shift 2
    "$check" "$@" >check.out 2>&1
    local status=$?
    if [ "$status" -ne 1 ]; then
        problem "$what: the checker exited with $status, not 1:"
        sed 's/^/  /' check.out
    elif ! grep -Eqx "$pattern" check.out; then
        problem "$what: the checker did not report /$pattern/ but:"
        sed 's/^/  /' check.out
    else
        echo "  rejected as it should: $(tail -n 1 check.out)"
    fi
}

# broken NAME SED-SCRIPT [FILE]: a copy of FILE (circuit.vcd) changed by sed;
# a sed that changes nothing is a fault of this script.
broken() {
    local name=$1 edit=$2 from=${3:-circuit.vcd}
    sed "$edit" "$from" >"$name"
    if cmp -s "$from" "$name"; then
        problem "making $name changed nothing"
    fi
}

case $mode in
check)
    echo "The test circuit's dump and probe lines:"
    expect_ok "the test circuit's dump" circuit.vcd --probes circuit.err

    # Every wire but the constants has a probe, so the cross-check covers
    # every wire the circuit drives; q, of two wires, is one vector. The
    # constants are the library's, not the circuit's: the dump leaves them
    # out.
    "$check" --list circuit.vcd >variables || problem "vcd-check --list circuit.vcd failed"
    grep -qx 'vcd_circuit\.q \[1:0\]' variables || problem "q is not one vector of two wires"
    awk '{ name = $1; sub(/^.*\./, "", name)
           if (NF == 1) { print name; next }
           high = $2; sub(/^\[/, "", high); sub(/:.*$/, "", high)
           for (i = 0; i <= high; i++) print name "[" i "]" }' variables |
        sort >wires
    grep -x 'Zero\[0\]\|One\[0\]' wires && problem "the dump declares the constants"
    sed -n 's/^Time = [0-9]*  Probe for \(.*\) at [^ ]*  Value = .*$/\1/p' circuit.err |
        sort -u >labels
    if [ ! -s wires ] || ! cmp -s wires labels; then
        problem "the probes do not cover exactly the wires of the dump:"
        diff wires labels | sed 's/^/  /'
    fi
    # The second t is told apart by its suffix.
    grep -qx '\$var wire 1 [^ ]* t\[0\]_2 \$end' circuit.vcd ||
        problem "no wire t[0]_2 in the dump"

    echo "The one-bit ALU's dump:"
    expect_ok "the ALU's dump" alu.vcd
    # A wire is declared in the innermost box that holds its driver: the
    # switches' wires at the top, the results and the selection's wires in
    # One_Bit_ALU, the adder's own wires (x, y and z again, hence the
    # suffixes) in Full_Adder. The module is named after the program.
    cat >alu.expected <<'LIST'
_1_bit_ALU.c[0]
_1_bit_ALU.a[0]
_1_bit_ALU.b[0]
_1_bit_ALU.y[0]
_1_bit_ALU.x[0]
_1_bit_ALU.One_Bit_ALU.z[0]
_1_bit_ALU.One_Bit_ALU.c_out[0]
_1_bit_ALU.One_Bit_ALU.Out_Not[0]
_1_bit_ALU.One_Bit_ALU.Out_And[0]
_1_bit_ALU.One_Bit_ALU.Out_Or[0]
_1_bit_ALU.One_Bit_ALU.ns1[0]
_1_bit_ALU.One_Bit_ALU.ns0[0]
_1_bit_ALU.One_Bit_ALU.Full_Adder.c_outX[0]
_1_bit_ALU.One_Bit_ALU.Full_Adder.Out_Sum[0]
_1_bit_ALU.One_Bit_ALU.Full_Adder.x[0]_2
_1_bit_ALU.One_Bit_ALU.Full_Adder.y[0]_2
_1_bit_ALU.One_Bit_ALU.Full_Adder.z[0]_2
LIST
    "$check" --list alu.vcd >alu.variables 2>&1
    if ! cmp -s alu.expected alu.variables; then
        problem "the ALU's variables are not in the scopes of their drivers:"
        diff alu.expected alu.variables | sed 's/^/  /'
    fi

    echo "Dumps and probe logs broken on purpose:"
    broken backwards.vcd 's/^#27$/#13/'
    expect_fault "a time going backwards" \
        'backwards\.vcd:[0-9]+: time 13 does not come after 20' backwards.vcd
    broken undeclared.vcd '/^#7$/a x~'
    expect_fault "an undeclared identifier" \
        'undeclared\.vcd:[0-9]+: undeclared identifier ~' undeclared.vcd
    broken missing.vcd '/^\$dumpvars$/,/^\$end$/{/^x!$/d}'
    expect_fault "a wire left out of \$dumpvars" \
        'missing\.vcd:[0-9]+: \$dumpvars gives no value for a\[0\]' missing.vcd
    broken letter.vcd '0,/^1)$/s//u)/'
    expect_fault "a bad value letter" \
        "letter\\.vcd:[0-9]+: bad value letter 'u' in 'u\\)'" letter.vcd
    broken twice.vcd '/^\$var wire 1 " b\[0\] \$end$/s/b\[0\]/a[0]/'
    expect_fault "a name declared twice" \
        'twice\.vcd:[0-9]+: name a\[0\] declared twice' twice.vcd
    broken unclosed.vcd '/^\$upscope \$end$/d'
    expect_fault "a scope left open" \
        'unclosed\.vcd:[0-9]+: the module scope is not closed by \$upscope' unclosed.vcd
    broken range.vcd 's/^\$var wire 2 \([^ ]*\) q \[1:0\] \$end$/$var wire 2 \1 q [2:0] $end/'
    expect_fault "a vector with a wrong range" \
        'range\.vcd:[0-9]+: a variable of width 2 without the range \[1:0\]' range.vcd
    broken scalar.vcd '/^#7$/a 1('
    expect_fault "one letter for a vector" \
        'scalar\.vcd:[0-9]+: a one-letter change of q of width 2' scalar.vcd
    broken wide.vcd '/^#7$/a b0x1 ('
    expect_fault "a vector value wider than its variable" \
        'wide\.vcd:[0-9]+: 3 letters for q of width 2' wide.vcd
    broken scope.vcd 's/^\$scope module One_Bit_ALU \$end$/$scope module One-Bit-ALU $end/' alu.vcd
    expect_fault "a scope name that is no identifier" \
        "scope\\.vcd:[0-9]+: scope name 'One-Bit-ALU' is no identifier" scope.vcd
    broken sibling.vcd '/^\$scope module Full_Adder \$end$/i $scope module Full_Adder $end\
$upscope $end' alu.vcd
    pattern='sibling\.vcd:[0-9]+: scope Full_Adder is not the only one of its name in '
    pattern+='_1_bit_ALU\.One_Bit_ALU'
    expect_fault "two scopes of one name side by side" "$pattern" sibling.vcd
    # a's first change, from UNINITIALIZED to XXX at 7, is written x after
    # the x of $dumpvars; its probe reports it, so the dump must keep it.
    broken dropped.vcd '/^#7$/,/^#/{/^x!$/d}'
    pattern='circuit\.err:[0-9]+: time 7: the probe for a\[0\] '
    pattern+='reports a change that the dump does not have'
    expect_fault "a change left out of the dump" "$pattern" dropped.vcd --probes circuit.err
    # s falls to ZERO at 138; a probe that says otherwise is caught.
    broken wrong.err 's/^\(Time = 138  Probe for s\[0\] at [^ ]*  Value = \)ZERO$/\1ONE/' \
        circuit.err
    expect_fault "a probe line that disagrees with the dump" \
        'wrong\.err:[0-9]+: time 138: the probe for s\[0\] says ONE \(1\), the dump has 0' \
        circuit.vcd --probes wrong.err
    # o's return to ONE at 148 without its probe line.
    broken lost.err '/^Time = 148  Probe for o\[0\] /d' circuit.err
    expect_fault "a change that no probe reported" \
        'circuit\.vcd:[0-9]+: time 148: o\[0\] changes to 1, but its probe reports nothing then' \
        circuit.vcd --probes lost.err
    ;;
roundtrip)
    for dump in circuit alu; do
        echo "$dump.vcd through vcd2fst and fst2vcd:"
        if ! vcd2fst "$dump.vcd" "$dump.fst" >vcd2fst.out 2>&1; then
            problem "vcd2fst failed on $dump.vcd:"
            sed 's/^/  /' vcd2fst.out
            continue
        fi
        if ! fst2vcd "$dump.fst" >"$dump-back.vcd" 2>fst2vcd.err; then
            problem "fst2vcd failed on $dump.fst:"
            sed 's/^/  /' fst2vcd.err
            continue
        fi
        expect_ok "$dump.vcd and what came back" --same "$dump.vcd" "$dump-back.vcd"
    done
    # The comparison itself sees a difference: clk's rise at 40, made a fall
    # in what came back.
    awk '$1 == "$var" && $5 == "clk[0]" { id = $4 }
         /^#/ { time = $0 }
         time == "#40" && $0 == "1" id { $0 = "0" id }
         { print }' circuit-back.vcd >altered.vcd
    cmp -s circuit-back.vcd altered.vcd && problem "making altered.vcd changed nothing"
    pattern='circuit\.vcd vs altered\.vcd: vcd_circuit\.clk\[0\] at time 40: '
    pattern+="circuit\\.vcd has '1', altered\\.vcd has '0'"
    expect_fault "a round trip that lost a change" "$pattern" --same circuit.vcd altered.vcd
    ;;
esac

[ "$fail" -eq 0 ] && echo "all held"
exit $fail
