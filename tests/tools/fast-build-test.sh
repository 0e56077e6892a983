#!/usr/bin/env bash
# fast-build-test.sh BUILD_DIR -- what makes tessarel-build quick, from a
# checkout whose library is built in BUILD_DIR:
#   - a description that includes Tessarel.h first compiles with the header
#     precompiled in BUILD_DIR/pch (the compiler's -H marks it with "!");
#   - --quick links the shared library, and the program runs its scripts
#     with the same output and exit status as the static one;
#   - a precompiled header that is missing, older than a header, not one at
#     all, or made with other options, and a missing shared library, only
#     make the build slower: it still succeeds and the program is the same;
#   - in a sandbox where only the working folder may be written, as the
#     course server runs it, the quick build works and writes nothing else.
set -u
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
# The builder's defaults, which the header was precompiled with.
unset CXX CXXFLAGS LDFLAGS
complain() {
    echo "FAIL: $1"
    [ -f "${2:-}" ] && sed 's/^/  /' "$2" | head -n 20
    fail=1
}
course=$root/examples/course
cp "$course/inverter.cc" "$course/inverter.test" "$work/"
# The assignment's script holds (its four expectations); one that expects
# ZERO where the inverter's output is ONE (from time 20) fails, status 3.
cat >"$work/wrong.test" <<'EOF'
20 expect out ZERO
EOF

# runs PROGRAM SCRIPT: "STATUS LAST-LINE" of the program under the script;
# its whole standard error is left in PROGRAM.SCRIPT.err.
runs() {
    local err=$1.${2##*/}.err
    (cd "$work" && "$1" -X --test="$2" >/dev/null 2>"$err")
    echo "$? $(tail -n 1 "$err")"
}
# uses_pch LOG DIR: the compiler's -H names DIR's precompiled header as used.
uses_pch() { grep -Fqx "! $2/Tessarel.h.gch" "$1"; }

# builds LABEL BUILDER-AND-ARGUMENTS...: builds inverter.cc into
# $work/LABEL with -H and the words of $more after --, the log in
# $work/LABEL.log, and checks that the program runs both scripts as the
# plain build did, to the byte.
more=""
builds() {
    local label=$1
    shift
    if ! (cd "$work" && "$@" inverter.cc -o "$label" -- -H $more) >"$work/$label.log" 2>&1; then
        complain "$label: the build failed" "$work/$label.log"
        return 1
    fi
    local script want got
    for script in inverter.test wrong.test; do
        want=$(cat "$work/plain.$script.want")
        got=$(runs "$work/$label" "$work/$script")
        [ "$got" = "$want" ] || complain "$label: $script gave '$got', not '$want'"
        cmp -s "$work/plain.$script.err" "$work/$label.$script.err" ||
            complain "$label: $script printed otherwise than the plain build" \
                "$work/$label.$script.err"
    done
}

# 1. THE PLAIN BUILD, AS BEFORE: the compiler and archives by hand.
members=$(ar t "$build/libtessarel.a")
libs=()
grep -qx 'XSurface\.cc\.o' <<<"$members" && libs+=(-lX11)
grep -qx 'WebServer\.cc\.o' <<<"$members" && libs+=(-lcivetweb -lpthread)
if ! g++ -std=c++17 -O2 -g -Wall -Wextra -I "$root/include" "$work/inverter.cc" \
    "$build/libtessarel_main.a" "$build/libtessarel.a" "${libs[@]}" -o "$work/plain" \
    2>"$work/plain.log"; then
    complain "the plain build failed" "$work/plain.log"
    exit 1
fi
for script in inverter.test wrong.test; do
    runs "$work/plain" "$work/$script" >"$work/plain.$script.want"
done
[ "$(cat "$work/plain.inverter.test.want")" = "0 4 passed, 0 failed" ] ||
    complain "the plain inverter: $(cat "$work/plain.inverter.test.want")"
[ "$(cat "$work/plain.wrong.test.want")" = "3 0 passed, 1 failed" ] ||
    complain "the plain inverter, wrong script: $(cat "$work/plain.wrong.test.want")"

# 2. THE CHECKOUT'S BUILDER: the precompiled header used; --quick linked
#    against the shared library.
export TESSAREL_BUILD_DIR=$build
builder=$root/bin/tessarel-build
[ -f "$build/pch/Tessarel.h.gch" ] || complain "the build made no pch/Tessarel.h.gch"
[ -f "$build/shared/libtessarel.so" ] || complain "the build made no shared/libtessarel.so"
if builds default "$builder"; then
    uses_pch "$work/default.log" "$build/pch" ||
        complain "the default build did not use the precompiled header" "$work/default.log"
    readelf -d "$work/default" | grep -q 'NEEDED.*libtessarel' &&
        complain "the default build linked the shared library"
fi
if builds quick "$builder" --quick; then
    uses_pch "$work/quick.log" "$build/pch" ||
        complain "--quick did not use the precompiled header" "$work/quick.log"
    readelf -d "$work/quick" | grep -q 'NEEDED.*libtessarel\.so' ||
        complain "--quick did not link the shared library"
fi

# 2b. TWO SOURCES: the course's majority, its description changed to include
#     Tessarel.h first and then Majority.h, which includes it again. The
#     default build uses the precompiled header in that source alone;
#     --quick reads it ahead of Majority.cc as well. Both programs run the
#     script as the plain build of the unchanged sources: its twelve
#     expectations hold.
cp "$course/Majority.h" "$course/Majority.cc" "$course/majority.test" "$work/"
sed -e 's/^#include "Majority.h"$/#include "Tessarel.h"/;t' \
    -e 's/^#include "Tessarel.h"$/#include "Majority.h"/' "$course/majority.cc" >"$work/majority.cc"
[ "$(grep '^#include' "$work/majority.cc" | tr '\n' ' ')" = '#include "Tessarel.h" #include "Majority.h" ' ] ||
    complain "majority.cc's includes were not swapped" "$work/majority.cc"
if g++ -std=c++17 -O2 -g -Wall -Wextra -I "$root/include" "$course/majority.cc" "$course/Majority.cc" \
    "$build/libtessarel_main.a" "$build/libtessarel.a" "${libs[@]}" -o "$work/majority-plain" \
    2>"$work/majority-plain.log"; then
    want=$(runs "$work/majority-plain" "$work/majority.test")
    [ "$want" = "0 12 passed, 0 failed" ] || complain "the plain majority: $want"
    for mode in default:1 --quick:2; do
        label=${mode%:*}
        option=${label#default}
        if ! (cd "$work" && "$builder" $option majority.cc Majority.cc -o "majority$option" -- -H) \
            >"$work/majority$option.log" 2>&1; then
            complain "majority $label: the build failed" "$work/majority$option.log"
            continue
        fi
        used=$(grep -Fcx "! $build/pch/Tessarel.h.gch" "$work/majority$option.log")
        [ "$used" = "${mode#*:}" ] ||
            complain "majority $label: the precompiled header used $used times, not ${mode#*:}" \
                "$work/majority$option.log"
        [ "$(runs "$work/majority$option" "$work/majority.test")" = "$want" ] &&
            cmp -s "$work/majority-plain.majority.test.err" "$work/majority$option.majority.test.err" ||
            complain "majority $label: the script ran otherwise" \
                "$work/majority$option.majority.test.err"
    done
else
    complain "the plain majority did not build" "$work/majority-plain.log"
fi

# 3. FALLBACKS, in a copy of the checkout whose build folder holds links to
#    the real archives and copies of the shared library and the precompiled
#    header, which each case spoils and the next restores.
copy=$work/checkout
mkdir -p "$copy/build/pch" "$copy/build/shared"
cp -rp "$root/bin" "$root/include" "$root/CMakeLists.txt" "$copy/"
ln -s "$build/libtessarel.a" "$build/libtessarel_main.a" "$copy/build/"
restore() {
    rm -f "$copy/build/pch/"* "$copy/build/shared/"*
    cp -p "$build/pch/Tessarel.h.gch" "$build/pch/command" "$build/pch/Tessarel.h" "$copy/build/pch/"
    cp -p "$build/shared/libtessarel.so" "$copy/build/shared/"
    touch -r "$root/include/Signal.h" "$copy/include/Signal.h"
}
export TESSAREL_BUILD_DIR=$copy/build
restore
if builds copy "$copy/bin/tessarel-build" --quick; then
    uses_pch "$work/copy.log" "$copy/build/pch" ||
        complain "the copy's precompiled header was not used" "$work/copy.log"
    readelf -d "$work/copy" | grep -q 'NEEDED.*libtessarel\.so' ||
        complain "the copy's --quick did not link its shared library"
fi
# Each case: its label; what spoils the copy; the builder's options; the
# options after -- (besides -H); what the program must not use: the
# precompiled header (pch) or the shared library (shared).
cases=(
    "missing|rm $copy/build/pch/Tessarel.h.gch|--quick||pch"
    "no-command|rm $copy/build/pch/command|--quick||pch"
    "no-header|rm $copy/build/pch/Tessarel.h|--quick||pch"
    "stale|touch -d +1minute $copy/include/Signal.h|--quick||pch"
    "not-a-pch|cp $root/include/Signal.h $copy/build/pch/Tessarel.h.gch|--quick||pch"
    "other-options|true|--quick|-O0|pch"
    "no-shared|rm $copy/build/shared/libtessarel.so|--quick||shared"
    "stale-shared|touch -d -1day $copy/build/shared/libtessarel.so|--quick||shared"
)
for case in "${cases[@]}"; do
    IFS='|' read -r label spoil options more unused <<<"$case"
    restore
    $spoil
    builds "$label" "$copy/bin/tessarel-build" $options || continue
    case $unused in
    pch)
        uses_pch "$work/$label.log" "$copy/build/pch" &&
            complain "$label: a precompiled header that does not fit was used" "$work/$label.log"
        ;;
    shared)
        readelf -d "$work/$label" | grep -q 'NEEDED.*libtessarel\.so' &&
            complain "$label: linked a shared library that is missing or older than the archive"
        ;;
    esac
done
more=""
# Other CXXFLAGS: the header was precompiled with the default ones.
restore
export CXXFLAGS="-O1 -g -Wall"
if builds other-cxxflags "$copy/bin/tessarel-build"; then
    uses_pch "$work/other-cxxflags.log" "$copy/build/pch" &&
        complain "other CXXFLAGS used the precompiled header" "$work/other-cxxflags.log"
fi
unset CXXFLAGS
restore

# 4. A READ-ONLY ROOT: only the working folder (also TMPDIR) writable, as
#    bubblewrap runs the course server's builds.
if command -v bwrap >/dev/null 2>&1 && bwrap --ro-bind / / --dev /dev --proc /proc true 2>/dev/null; then
    export TESSAREL_BUILD_DIR=$build
    mkdir "$work/sandbox"
    cp "$work/inverter.cc" "$work/sandbox/"
    if ! bwrap --ro-bind / / --bind "$work/sandbox" "$work/sandbox" --dev /dev --proc /proc \
        --chdir "$work/sandbox" --setenv TMPDIR "$work/sandbox" \
        "$builder" --quick inverter.cc -o inverter -- -H >"$work/sandbox.log" 2>&1; then
        complain "--quick failed in a read-only root" "$work/sandbox.log"
    else
        uses_pch "$work/sandbox.log" "$build/pch" ||
            complain "the read-only build did not use the precompiled header" "$work/sandbox.log"
        [ "$(ls -A "$work/sandbox" | tr '\n' ' ')" = "inverter inverter.cc " ] ||
            complain "the read-only build left files: $(ls -A "$work/sandbox" | tr '\n' ' ')"
        [ "$(runs "$work/sandbox/inverter" "$work/inverter.test")" = "0 4 passed, 0 failed" ] ||
            complain "the program built in a read-only root failed its script"
    fi
else
    echo "no bubblewrap sandbox here: the read-only root is not tried"
fi

[ $fail = 0 ] && echo "precompiled header, --quick and their fallbacks build the same program"
exit $fail
