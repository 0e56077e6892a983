#!/usr/bin/env bash
# symbols-test.sh ALLOW-LIST LIBRARY... -- the libraries define in the global
# namespace only what a description is meant to see: the names of the
# ALLOW-LIST (one per line, a function's name without its parameters). All
# else lives in namespace tessarel or is private to its unit, so that a
# description may call its own things done, gate or count.
set -u
allow=$1
shift
defined=$(nm -C --defined-only -g "$@" |
    # keep "TYPE NAME" of strong definitions (weak ones never collide)
    awk 'NF >= 3 && $2 ~ /^[TDBRC]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
    # names beginning with "__" are the compiler's and the sanitizers'
    # (__odr_asan.Zero), which no description may use
    grep -v -e '^tessarel::' -e '^std::' -e '^__' \
        -e '^typeinfo for tessarel::' -e '^typeinfo name for tessarel::' \
        -e '^vtable for tessarel::' -e '^guard variable for tessarel::' |
    sed 's/(.*//' | sort -u)
extra=$(comm -23 <(echo "$defined") <(grep -v '^#' "$allow" | sort -u))
if [ -n "$extra" ]; then
    echo "Defined in the global namespace but not part of the description interface:"
    echo "$extra"
    exit 1
fi
echo "$(echo "$defined" | wc -l) global names, all in the description interface"
