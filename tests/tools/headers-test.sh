#!/usr/bin/env bash
# Every header compiles on its own, and the headers a description includes
# do not pull in Xlib.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
fail=0
for header in "$root"/src-simulator/*.h; do
    if ! echo "#include \"$(basename "$header")\"" |
        g++ -std=c++17 -Wall -Wextra -fsyntax-only -I "$root/src-simulator" -x c++ - 2>/tmp/hdr.$$; then
        echo "$(basename "$header") does not compile on its own:"; cat /tmp/hdr.$$; fail=1
    fi
done
for header in Signal.h Schmtc.h ssiPh1.h addStCmp.h Sim.h; do
    if echo "#include \"$header\"" | g++ -std=c++17 -E -I "$root/src-simulator" -x c++ - |
        grep -q 'X11/'; then
        echo "$header pulls in Xlib"; fail=1
    fi
done
rm -f /tmp/hdr.$$
exit $fail
