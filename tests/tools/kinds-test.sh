#!/usr/bin/env bash
# kinds-test.sh -- the component kinds are listed once, in
# src/capture/ComponentKind.h (TESSAREL_COMPONENT_KINDS): every kind there
# has its constructor in its family's unit (src/components/FAMILY.cc), is a
# name the description interface exports (tests/tools/public-symbols.txt) and
# is described in tessarel(7); and every constructor ssiPh1.h declares is a
# kind of the list.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
fail=0
complain() { echo "FAIL: $*"; fail=1; }
kinds=$(sed -n 's/^ *KIND(\([A-Za-z]*\), \([A-Za-z]*\)).*/\1 \2/p' "$root/src/capture/ComponentKind.h")
[ -n "$kinds" ] || complain "src/capture/ComponentKind.h lists no kinds"
while read -r name family; do
    unit=$root/src/components/$family.cc
    if [ ! -f "$unit" ]; then
        complain "$name: its family's unit src/components/$family.cc does not exist"
    elif ! grep -q "^void $name(" "$unit"; then
        complain "$name: no constructor 'void $name(' in src/components/$family.cc"
    fi
    grep -qx "$name" "$root/tests/tools/public-symbols.txt" ||
        complain "$name: not in tests/tools/public-symbols.txt"
    # A heading of its own, or a second constructor on another's (\fPNor().
    grep -qE "^\\.(BI|B|BR) $name( |\\(|$)|\\\\fP$name\\(" "$root/man/tessarel.7" ||
        complain "$name: not described in man/tessarel.7"
done <<<"$kinds"
# The constructors a description can call are the list's kinds.
for name in $(sed -n 's/^void \([A-Z][A-Za-z]*\)(.*/\1/p' "$root/include/ssiPh1.h" | sort -u); do
    grep -q "^$name " <<<"$kinds" || complain "ssiPh1.h declares $name, which is no kind of the list"
done
[ $fail = 0 ] && echo "$(wc -l <<<"$kinds") kinds, each in its unit, the symbols and the manual"
exit $fail
