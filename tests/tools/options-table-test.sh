#!/usr/bin/env bash
# options-table-test -- the documents that list the options hold what the
# option table (src/config/OptionTable.cc) says:
# - man/tessarel.7 between ".\" BEGIN OPTIONS" and ".\" END OPTIONS" is what
#   options-table --manual prints (tools/update-options.sh writes it);
# - the README's table under "## Command-line options" names exactly the
#   options of the table, each row's first cell naming one or more of them.
# Usage: options-table-test.sh OPTIONS_TABLE_PROGRAM SOURCE_DIR
set -u
tool=$1 root=$2
page=$root/man/tessarel.7
readme=$root/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# 1. The manual's list.
"$tool" --manual >"$work/generated" || { echo "FAIL: $tool --manual failed"; exit 1; }
begins=$(grep -c '^\.\\" BEGIN OPTIONS' "$page")
ends=$(grep -c '^\.\\" END OPTIONS' "$page")
if [ "$begins" != 1 ] || [ "$ends" != 1 ]; then
    echo "FAIL: $page needs one BEGIN OPTIONS and one END OPTIONS marker ($begins, $ends)"
    fail=1
else
    awk '/^\.\\" END OPTIONS/ { on = 0 } on { print } /^\.\\" BEGIN OPTIONS/ { on = 1 }' \
        "$page" >"$work/page"
    # The list stands in the OPTIONS section, where readers look for it.
    section=$(awk '/^\.SH / { s = $0 } /^\.\\" BEGIN OPTIONS/ { print s }' "$page")
    [ "$section" = ".SH OPTIONS" ] ||
        { echo "FAIL: the generated list stands under '$section', not .SH OPTIONS"; fail=1; }
    if ! diff -u --label "man/tessarel.7 (its OPTIONS list)" --label "the option table" \
        "$work/page" "$work/generated"; then
        echo "FAIL: man/tessarel.7 is not what the option table says: run tools/update-options.sh"
        fail=1
    fi
fi

# 2. The README's table: the option spellings of its rows' first cells,
# each backquoted text up to its value ("-T time", "--test=file",
# "--web[=[host:]port]").
"$tool" --names | sort >"$work/table-names"
awk '/^## / { on = ($0 == "## Command-line options") } on && /^\| `/ ' "$readme" |
    cut -d'|' -f2 | grep -o '`[^`]*`' | tr -d '`' |
    sed -E 's/^(--?[A-Za-z0-9][A-Za-z0-9-]*).*$/\1/' | sort >"$work/readme-names"
if [ ! -s "$work/readme-names" ]; then
    echo "FAIL: README.md has no options table under '## Command-line options'"
    fail=1
elif ! diff -u --label "README.md's options table" --label "the option table" \
    "$work/readme-names" "$work/table-names"; then
    echo "FAIL: README.md's options table and the option table name different options"
    fail=1
fi

[ "$fail" = 0 ] && echo "PASS: the manual's list and the README's table follow the option table"
exit $fail
