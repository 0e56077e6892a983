#!/usr/bin/env bash
# make-screenshot.sh -- renders docs/1-bit-ALU.png: the one-bit ALU in its
# window on a private Xvfb server, after the key a (z shows ONE).
# Needs Xvfb, xdotool and ImageMagick's import; run it from anywhere.
set -eu
source "$(dirname "$0")/private-display.sh"
"$root/build/circuits/1-bit-ALU" >/dev/null 2>&1 &
alu=$!
wid=$(xdotool search --sync --name '^Tessarel' | head -n 1)
xdotool windowfocus --sync "$wid"
xdotool key a
sleep 0.5
import -window "$wid" "$root/docs/1-bit-ALU.png"
xdotool key F10
wait $alu
echo "wrote docs/1-bit-ALU.png"
