# private-display.sh -- sourced by the picture scripts in docs/: builds the
# project, then starts a private Xvfb server for the rest of the script.
# Sets root (the repository), work (a temporary directory) and DISPLAY; the
# server and the directory go away when the script exits.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
make -C "$root" build >/dev/null
work=$(mktemp -d)
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n 1 "$work/display")
