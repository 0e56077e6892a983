#!/usr/bin/env bash
# make-screenshot.sh -- renders docs/1-bit-ALU.png: the one-bit ALU in its
# window on a private Xvfb server, after the key a (z shows ONE).
# Needs Xvfb, xdotool and ImageMagick's import; run it from anywhere.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
make -C "$root" build >/dev/null
work=$(mktemp -d)
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display")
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
