#!/usr/bin/env bash
# The library's folders depend on each other one way only:
#   driver -> harness -> input, components -> web -> display -> kernel
#   -> elaboration -> capture -> config -> support
# A unit includes units of its own folder and of folders further down, never
# further up nor sideways (input and components know nothing of each other),
# so there can be no circle between folders. Besides:
# The course server (serve) is a program over the library, above all of it.
#   - include/ includes only include/ (a description gets nothing else);
#   - a unit of src/ names the folder of every internal header it includes,
#     and an include without a folder must be a header of include/;
#   - only the window units (the schematic window's connection and events,
#     the X drawing surface, and the timing window) include Xlib.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
fail=0
complain() { echo "$1"; fail=1; }

rank() {
    case $1 in
    support) echo 0 ;; config) echo 1 ;; capture) echo 2 ;; elaboration) echo 3 ;;
    kernel) echo 4 ;; display) echo 5 ;; web) echo 6 ;; components | input) echo 7 ;;
    harness) echo 8 ;;
    driver) echo 9 ;;
    serve) echo 10 ;;
    *) echo -1 ;;
    esac
}

# Quoted includes, one "FILE INCLUDED" per line.
includes() { grep -Ho '^#include "[^"]*"' "$@" | sed 's/:#include "/ /; s/"$//'; }

for folder in "$root"/src/*/; do
    folder=$(basename "$folder")
    [ "$(rank "$folder")" -ge 0 ] || complain "src/$folder is not one of the library's folders"
done

while read -r file included; do
    [ -f "$root/include/$included" ] ||
        complain "${file#"$root/"} includes \"$included\", which is not in include/"
done < <(includes "$root"/include/*.h)

while read -r file included; do
    unit=${file#"$root/src/"}
    from=${unit%%/*}
    case $included in
    */*)
        to=${included%%/*}
        [ -f "$root/src/$included" ] || { complain "src/$unit includes \"$included\", which does not exist"; continue; }
        if [ "$to" != "$from" ] && [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
            complain "src/$unit ($from) includes $included: $to is not below $from"
        fi
        ;;
    *)
        [ -f "$root/include/$included" ] ||
            complain "src/$unit includes \"$included\" without its folder"
        ;;
    esac
done < <(includes "$root"/src/*/*.h "$root"/src/*/*.cc)

# The window units are the build's own list (cmake/TessarelX11.cmake,
# TESSAREL_X11_UNITS), each a .cc with or without its .h, and WindowX.h, the
# Xlib objects they share; nothing else may include Xlib.
x11_units=$(sed -n 's/^set(TESSAREL_X11_UNITS \(.*\))$/\1/p' "$root/cmake/TessarelX11.cmake")
[ -n "$x11_units" ] || complain "cmake/TessarelX11.cmake names no window units (TESSAREL_X11_UNITS)"
window_unit() {
    local base unit
    base=$(basename "$1")
    [ "$(dirname "$1")" = src/display ] || return 1
    [ "$base" = WindowX.h ] && return 0
    for unit in $x11_units; do
        [ "$base" = "$unit.cc" ] || [ "$base" = "$unit.h" ] && return 0
    done
    return 1
}
while read -r file; do
    window_unit "${file#"$root/"}" ||
        complain "${file#"$root/"} includes Xlib; only the window units may"
done < <(grep -l '^#include <X11/' "$root"/include/*.h "$root"/src/*/*.h "$root"/src/*/*.cc)

[ $fail = 0 ] && echo "layering holds"
exit $fail
