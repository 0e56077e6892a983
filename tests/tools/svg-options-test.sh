#!/usr/bin/env bash
# svg-options-test.sh ALU SWITCH_DECALS SEGMENT_DISPLAYS -- the schematic as
# SVG from a program's options: --svg=FILE when the run ends, a test
# script's snapshot lines beside the script, a picture that cannot be
# written (status 2, the file named), the labels of switches over several
# wires, and the segments of the displays in their levels' colours.
set -u
alu=$1 decals=$2 segments=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
complain() { echo "FAIL: $*"; fail=1; }
command -v xmllint >/dev/null || { echo "xmllint is not installed"; exit 1; }

# 1. --svg without a display: an SVG of the window's default size.
(cd "$work" && "$alu" -X --svg=alu.svg >/dev/null 2>err)
status=$?
[ $status = 0 ] || complain "-X --svg: status $status, not 0"
xmllint --noout "$work/alu.svg" 2>/dev/null || complain "alu.svg is not well-formed XML"
grep -q '<svg[^>]* width="1025" height="825"' "$work/alu.svg" ||
    complain "alu.svg is not 1025 by 825"
[ -z "$(find "$work" -name 'alu.svg.*')" ] || complain "a temporary picture was left behind"

# 2. Snapshots: relative names are taken from the script's folder, not from
#    where the program runs; the run and its expectations go on as usual.
mkdir "$work/lab" "$work/elsewhere"
printf '100 snapshot before.svg\n100 press a\n200 snapshot after.svg\n200 expect z ONE\n' \
    >"$work/lab/steps.test"
(cd "$work/elsewhere" && "$alu" -X --test=../lab/steps.test >/dev/null 2>err)
status=$?
[ $status = 0 ] || { complain "a script with snapshots: status $status"; cat "$work/elsewhere/err"; }
for f in before after; do
    xmllint --noout "$work/lab/$f.svg" 2>/dev/null || complain "lab/$f.svg is missing or not XML"
done
cmp -s "$work/lab/before.svg" "$work/lab/after.svg" &&
    complain "the snapshots before and after the key a are the same picture"

# 3. Pictures that cannot be written: the message names the file, status 2.
(cd "$work" && "$alu" -X --svg=no/such/dir/x.svg >/dev/null 2>err)
status=$?
[ $status = 2 ] || complain "an unwritable --svg: status $status, not 2"
grep -q 'no/such/dir/x.svg' "$work/err" || { complain "no message naming the picture:"; cat "$work/err"; }
printf '10 snapshot no/such/dir/s.svg\n100 expect z ZERO\n' >"$work/lab/bad.test"
(cd "$work" && "$alu" -X --test=lab/bad.test >/dev/null 2>err)
status=$?
[ $status = 2 ] || complain "an unwritable snapshot: status $status, not 2"
grep -q '^lab/bad.test:1: .*lab/no/such/dir/s.svg' "$work/err" ||
    { complain "no FILE:LINE message naming the snapshot:"; cat "$work/err"; }
grep -q '^1 passed, 0 failed$' "$work/err" || complain "the run did not go on after the snapshot"

# 4. A switch over several wires labels each wire with its own key and name.
(cd "$work" && "$decals" -X --svg=decals.svg >/dev/null 2>err)
for label in '1:a[1]' '2:a[0]' 'x:b[2]' 'y:b[1]' 'z:b[0]'; do
    grep -qF ">$label<" "$work/decals.svg" || complain "no switch label $label in the picture"
done

# 5. The displays of segment-displays.cc, at rest and after the key c: each
#    segment is one rectangle filled with its level's colour, where the
#    window has it (tests/display/coverage-test.sh works out the pixels
#    under SEGMENT DISPLAYS): x, width and height alike for both displays,
#    the rows of the hexadecimal display's, then the seven-segment's.
printf '90 snapshot rest.svg\n100 press c\n200 snapshot keyed.svg\n' >"$work/lab/segments.test"
(cd "$work" && "$segments" -X --test=lab/segments.test >/dev/null 2>err)
status=$?
[ $status = 0 ] || { complain "segment-displays' snapshots: status $status"; cat "$work/err"; }
O='#008000' Z='#F0FFF0' X='#FF8C00'
segment_names=(a b c d e f g point)
segment_x=(717 768 768 717 691 691 717 807)
segment_w=(51 25 25 51 25 25 51 25)
segment_h=(20 51 51 20 51 51 20 20)
hex_y=(123 144 216 268 216 144 195 268)
seven_y=(536 556 629 680 629 556 608 680)
segments_filled() {  # picture display rows, then the colours of a, b, c, d, e, f, g, point
    local picture=$1 display=$2 i rect rows
    read -ra rows <<<"$3"
    shift 3
    local colours=("$@")
    for i in 0 1 2 3 4 5 6 7; do
        rect="<rect x=\"${segment_x[i]}\" y=\"${rows[i]}\" width=\"${segment_w[i]}\""
        rect+=" height=\"${segment_h[i]}\" fill=\"${colours[i]}\" stroke=\"none\"/>"
        grep -qxF "$rect" "$work/lab/$picture.svg" ||
            complain "$picture.svg: $display segment ${segment_names[i]} is not $rect"
    done
}
# The hexadecimal display reads (x, n): 0 or 8 at rest, 1 or 9 after c.
#                                                   a  b  c  d  e  f  g  point
segments_filled rest hexadecimal "${hex_y[*]}"      $O $O $O $O $O $O $X $Z
segments_filled rest seven-segment "${seven_y[*]}"  $Z $O $Z $X $Z $Z $Z $O
segments_filled keyed hexadecimal "${hex_y[*]}"     $X $O $O $X $Z $X $X $Z
segments_filled keyed seven-segment "${seven_y[*]}" $O $O $Z $X $Z $Z $Z $O

[ $fail = 0 ] && echo "--svg and snapshots hold"
exit $fail
