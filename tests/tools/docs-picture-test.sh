#!/usr/bin/env bash
# docs-picture-test.sh ROM_COUNTER -- the README's picture of the course's
# ROM counter (docs/rom-counter.svg) is what the program draws today: the
# script that made it, run again with ROM_COUNTER (the circuit built from
# examples/course/rom-counter.cc), writes the same bytes.
set -u
program=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$root/docs/make-rom-counter-picture.sh" "$program" "$work/rom-counter.svg" >"$work/log" 2>&1; then
    echo "FAIL: docs/make-rom-counter-picture.sh failed:"
    cat "$work/log"
    exit 1
fi
if ! cmp "$work/rom-counter.svg" "$root/docs/rom-counter.svg"; then
    echo "FAIL: docs/rom-counter.svg is not what the program draws today;" \
        "run docs/make-rom-counter-picture.sh and look at the picture"
    diff "$root/docs/rom-counter.svg" "$work/rom-counter.svg" | head -n 20
    exit 1
fi
echo "docs/rom-counter.svg is what the program draws"
