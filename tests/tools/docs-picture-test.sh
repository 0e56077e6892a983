#!/usr/bin/env bash
# docs-picture-test.sh ROM_COUNTER ALU -- the README's pictures are what
# the programs draw today: the script that made the course's ROM counter
# (docs/rom-counter.svg), run again with ROM_COUNTER (the circuit built from
# examples/course/rom-counter.cc), writes the same bytes, and so does the
# README's command for the ALU after the key a (docs/1-bit-ALU.svg).
set -u
program=$1
alu=$2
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
(cd "$root" && "$alu" -X --test=docs/after-key-a.test --svg="$work/1-bit-ALU.svg" >/dev/null 2>&1)
if ! cmp "$work/1-bit-ALU.svg" "$root/docs/1-bit-ALU.svg"; then
    echo "FAIL: docs/1-bit-ALU.svg is not what the ALU draws today; run docs/make-picture.sh"
    exit 1
fi
echo "docs/rom-counter.svg and docs/1-bit-ALU.svg are what the programs draw"
