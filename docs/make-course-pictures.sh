#!/usr/bin/env bash
# Takes the README's pictures of the course server's pages: the student's
# page with a live run, and the teacher's table, in headless Chromium, by
# the browser test's own steps. Usage: docs/make-course-pictures.sh [BUILD]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
/usr/bin/python3 "$root/tests/serve/browser-test.py" "$build/tessarel-serve" "$root/examples" \
    --pictures "$root/docs"
