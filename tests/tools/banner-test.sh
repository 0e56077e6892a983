#!/usr/bin/env bash
# banner-test.sh ALU BANNER -- where the key-help banner goes and how it
# looks: its colour legend is coloured only on a terminal without NO_COLOR
# (the text otherwise the same, BANNER being the golden banner); an output
# option that names standard output moves the banner to standard error, so
# that the file on standard output is the file alone.
set -u
alu=$1 banner=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
complain() { echo "FAIL: $*"; fail=1; }
escape=$(printf '\033')
cd "$work" || exit 2

# 1. On a terminal (script(1) gives the program one) the swatches are
#    coloured; with NO_COLOR set they are not, and the text is the banner's.
command -v script >/dev/null || { echo "script(1) is not installed"; exit 1; }
script -qec "$alu -X -E" /dev/null >tty.out 2>&1 </dev/null
grep -q "${escape}\[30;48;5;151m" tty.out || complain "no colour on a terminal"
NO_COLOR=1 script -qec "$alu -X -E" /dev/null >plain.out 2>&1 </dev/null
grep -q "$escape" plain.out && complain "colour on a terminal with NO_COLOR set"
tr -d '\r' <plain.out | head -n "$(wc -l <"$banner")" | cmp -s - "$banner" ||
    complain "with NO_COLOR the banner's text differs from the golden banner"
NO_COLOR= script -qec "$alu -X -E" /dev/null >empty.out 2>&1 </dev/null
grep -q "$escape" empty.out || complain "an empty NO_COLOR took the colour away"

# 2. Piped, standard output holds no escapes (the golden tests compare it).
"$alu" -X -E >pipe.out 2>/dev/null
cmp -s pipe.out "$banner" || complain "piped, standard output is not the golden banner"

# 3. Outputs on standard output ("-" or /dev/stdout): the file alone there,
#    the banner on standard error.
printf '100 press a\n200 expect z ONE\n' >a.test
while read -r option first; do
    "$alu" -X --test=a.test "$option" 2>err | cat >out
    [ "$(head -c ${#first} out)" = "$first" ] || complain "$option: standard output starts $(head -c 20 out)"
    grep -q 'F1 Reset Simulation' out && complain "$option: the banner is on standard output"
    grep -q 'F1 Reset Simulation' err || complain "$option: the banner is not on standard error"
done <<'CASES'
--svg=- <?xml
--svg=/dev/stdout <?xml
--timing-svg=- <?xml
--vcd=- $version
--report=/dev/stdout <?xml
CASES

[ $fail = 0 ] && echo "the banner holds"
exit $fail
