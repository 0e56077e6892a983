#!/usr/bin/env bash
# update-options.sh -- rewrites the OPTIONS list of man/tessarel.7 from the
# option table (src/config/OptionTable.cc): the lines between the marker
# comments ".\" BEGIN OPTIONS" and ".\" END OPTIONS" become what
# options-table --manual prints. The test tools.options-table fails until
# the page holds what the table says.
# Usage: tools/update-options.sh [BUILD_DIR]   (default: build; run
# "cmake --build BUILD_DIR --target options-table" first)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
tool=$build/options-table
page=$root/man/tessarel.7
[ -x "$tool" ] || { echo "update-options: no $tool: build the target options-table" >&2; exit 1; }
grep -q '^\.\\" BEGIN OPTIONS' "$page" && grep -q '^\.\\" END OPTIONS' "$page" ||
    { echo "update-options: $page has no BEGIN OPTIONS and END OPTIONS markers" >&2; exit 1; }
list=$(mktemp)
new=$(mktemp)
trap 'rm -f "$list" "$new"' EXIT
"$tool" --manual >"$list"
awk -v list="$list" '
    /^\.\\" END OPTIONS/ { while ((getline line < list) > 0) print line; skip = 0 }
    !skip { print }
    /^\.\\" BEGIN OPTIONS/ { skip = 1 }
' "$page" >"$new"
cat "$new" >"$page"
