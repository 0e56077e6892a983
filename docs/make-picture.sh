#!/usr/bin/env bash
# make-picture.sh -- renders docs/1-bit-ALU.svg and docs/1-bit-ALU.png: the
# one-bit ALU's schematic after the key a (z shows ONE), drawn by the
# program itself with --svg, no display needed. Needs rsvg-convert for the
# PNG; run it from anywhere.
set -eu
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
make -C "$root" build >/dev/null
cd "$root"
build/circuits/1-bit-ALU -X --test=docs/after-key-a.test --svg=docs/1-bit-ALU.svg >/dev/null
rsvg-convert docs/1-bit-ALU.svg -o docs/1-bit-ALU.png
echo "wrote docs/1-bit-ALU.svg and docs/1-bit-ALU.png"
