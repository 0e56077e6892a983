#!/usr/bin/env bash
# Every header compiles on its own: a public one with include/ alone on the
# include path (as a description sees it), an internal one with src/ beside
# it. The headers a description includes do not pull in Xlib.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail=0
compiles() {  # compiles HEADER-AS-INCLUDED INCLUDE-FLAGS...
    local header=$1
    shift
    if ! echo "#include \"$header\"" |
        g++ -std=c++17 -Wall -Wextra -fsyntax-only "$@" -x c++ - 2>"$log"; then
        echo "$header does not compile on its own:"; cat "$log"; fail=1
    fi
}
for header in "$root"/include/*.h; do
    compiles "$(basename "$header")" -I "$root/include"
done
for header in "$root"/src/*/*.h; do
    compiles "${header#"$root/src/"}" -I "$root/include" -I "$root/src"
done
for header in Tessarel.h Signal.h Schmtc.h ssiPh1.h addStCmp.h Sim.h Component.h; do
    if echo "#include \"$header\"" | g++ -std=c++17 -E -I "$root/include" -x c++ - |
        grep -q 'X11/'; then
        echo "$header pulls in Xlib"; fail=1
    fi
done
exit $fail
