#!/usr/bin/env bash
# The page in headless Chromium, held against X: x-reference draws the fake
# run's whole drawing with Xlib on a private Xvfb server, and browser-test.py
# compares the canvas with it pixel for pixel, besides its own checks.
# Usage: browser-test.sh WEB-FAKE-RUN X-REFERENCE
set -u
fake=$1 reference=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../display/x-session.sh
. "$here/../display/x-session.sh"
start_x
"$fake" --print | "$reference" >"$work/reference.ppm" || { echo "x-reference failed"; exit 1; }
# The browser needs no X server: it runs headless.
env -u DISPLAY /usr/bin/python3 "$here/browser-test.py" "$fake" "$work/reference.ppm"
