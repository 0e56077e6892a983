#!/usr/bin/env bash
# man-pages-test -- the manual pages render at 80 columns without a warning,
# parse for whatis, and hold the sections and texts that readers look for.
# Usage: man-pages-test.sh MAN_DIR
# Needs man (Debian: man-db) and groff (Debian: groff-base); exit status 0
# when every page is well, 1 when a page fails or a tool is missing.
set -u

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: man-pages-test.sh MAN_DIR" >&2
    exit 1
fi
man_dir=$1
for tool in man groff lexgrog; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "man-pages-test: '$tool' is missing: install the Debian packages man-db and groff-base (tools/install-deps)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# The page being checked and whether it has failed so far.
page=""
page_ok=1
fail() {
    echo "FAIL $page: $*"
    page_ok=0
}

# Renders $man_dir/$page and checks what every page needs: no warning from
# groff or man, no line wider than 80 columns, a title line naming the page,
# a NAME section that whatis can read, the given section headings, and
# every cross reference to a Tessarel page pointing at a page in $man_dir.
# Leaves the rendering in $work/text (as printed) and $work/flat (all white
# space as single blanks).
render() {
    local title=$1 section=$2 heading
    shift 2
    local file=$man_dir/$page
    if [ ! -f "$file" ]; then
        fail "no such page ($file)"
        return 1
    fi

    # groff's own check, every warning on.
    if ! groff -man -Tutf8 -ww -z "$file" 2>"$work/groff.err"; then
        fail "groff failed:"
        cat "$work/groff.err"
    elif [ -s "$work/groff.err" ]; then
        fail "groff warns:"
        cat "$work/groff.err"
    fi

    # As a reader sees it at 80 columns. The C locale keeps the output plain
    # ASCII, so a character is a column.
    if ! env -u MAN_KEEP_FORMATTING LC_ALL=C MANWIDTH=80 MANPAGER=cat PAGER=cat \
        MAN_DISABLE_SECCOMP=1 \
        man -l "$file" >"$work/text" 2>"$work/man.err"; then
        fail "man -l failed:"
        cat "$work/man.err"
        return 1
    fi
    if [ -s "$work/man.err" ]; then
        fail "man -l warns:"
        cat "$work/man.err"
    fi
    if [ ! -s "$work/text" ]; then
        fail "man -l rendered nothing"
        return 1
    fi
    LC_ALL=C awk 'length > 80 { printf "  line %d has %d columns: %s\n", NR, length, $0; bad = 1 }
                  END { exit bad }' "$work/text" >"$work/wide" ||
        { fail "lines wider than 80 columns:"; cat "$work/wide"; }
    tr -s ' \t\n' '   ' <"$work/text" >"$work/flat"

    # The header line names the page: TITLE(SECTION) at both ends.
    if ! head -n 1 "$work/text" | grep -Eq "^$title\($section\) .* $title\($section\)\$"; then
        fail "the title line does not name $title($section): $(head -n 1 "$work/text")"
    fi

    # whatis and apropos read the NAME section through lexgrog.
    if ! lexgrog "$file" >"$work/whatis" 2>&1; then
        fail "lexgrog cannot read the NAME section: $(cat "$work/whatis")"
    fi

    for heading in NAME SYNOPSIS DESCRIPTION "$@" "EXIT STATUS" "SEE ALSO"; do
        grep -qx "$heading" "$work/text" || fail "no section $heading"
    done

    local reference name number
    for reference in $(grep -o 'tessarel[a-z-]*([0-9])' "$work/flat" | sort -u); do
        name=${reference%(*}
        number=${reference#*(}
        number=${number%)}
        [ -f "$man_dir/$name.$number" ] || fail "refers to $reference, which $man_dir does not hold"
    done
    return 0
}

# Each argument must appear in the rendered text (white space flattened).
expect_text() {
    local text
    for text in "$@"; do
        grep -qF -- "$text" "$work/flat" || fail "the text '$text' is missing"
    done
}

# Each argument must be a tag of the EXIT STATUS list: the status alone at
# the left of the list, its meaning beside or below it.
expect_statuses() {
    awk '/^EXIT STATUS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$work/text" >"$work/statuses"
    local status
    for status in "$@"; do
        grep -Eq "^ {7}$status( |\$)" "$work/statuses" || fail "EXIT STATUS has no entry $status"
    done
}

# Each argument must be the tag of an entry in the OPTIONS list.
expect_options() {
    awk '/^OPTIONS$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$work/text" >"$work/options"
    local option
    for option in "$@"; do
        grep -Eq -- "^ {7}$option( |,|\$)" "$work/options" || fail "OPTIONS has no entry $option"
    done
}

finish_page() {
    if [ "$page_ok" = 1 ]; then
        echo "PASS $page"
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
}

# ---------------------------------------------------------------------------
# tessarel-serve(1): the course server, and tessarel-submit.
page=tessarel-serve.1
page_ok=1
if render TESSAREL-SERVE 1 OPTIONS ENVIRONMENT FILES EXAMPLES; then
    for name in tessarel-serve tessarel-submit; do
        grep -q "\"$name - " "$work/whatis" || fail "whatis does not read '$name - ...': $(cat "$work/whatis")"
    done
    expect_text \
        "tessarel-serve COURSE_DIR [--listen HOST:PORT] [--database URL]" \
        "tessarel-submit [--link URL] LAB FILE" \
        "roster.csv" "links.csv" "NAME.test" "starter.cc" "README.md" "show-script = yes" \
        "0.0.0.0:8080" "TLS proxy"
    expect_options --listen --database --name --jobs --url
    expect_statuses 0 1 2 3
fi
finish_page

# ---------------------------------------------------------------------------
# tessarel-build(1): the builder.
page=tessarel-build.1
page_ok=1
if render TESSAREL-BUILD 1 OPTIONS ENVIRONMENT EXAMPLES; then
    grep -q '"tessarel-build - ' "$work/whatis" ||
        fail "whatis does not read 'tessarel-build - ...': $(cat "$work/whatis")"
    expect_text \
        "tessarel-build [--quick] [-o PROGRAM] SOURCE.cc ... [-- COMPILER-ARGUMENTS ...]" \
        "tessarel-build --help | -h" \
        "tessarel-build --version" \
        'Print "Tessarel 0.2.0" on standard output and exit with status 0.' \
        "PREFIX/include/tessarel" \
        "PREFIX/lib" \
        '"-O2 -g -Wall -Wextra"' \
        "-std=c++17 is always given first" \
        '"tessarel-build: "' \
        "tessarel-build my.cc && ./my -X" \
        "tessarel-build top.cc half.cc -o ha" \
        "find_package(Tessarel" \
        "Tessarel::main" \
        "Tessarel::tessarel" \
        "pkg-config --cflags --libs tessarel" \
        "tessarel(7)"
    expect_options "-o PROGRAM" "--" "--help" "--version"
    # Tessarel::main is the library with its main: a description links it
    # alone, and the README's CMake line for a course says the same.
    expect_text "target_link_libraries(my PRIVATE Tessarel::main)"
    readme=$(dirname "$0")/../../README.md
    in_readme=$(sed -n 's/^target_link_libraries([^ ]* PRIVATE \([^)]*\)).*$/\1/p' "$readme")
    in_page=$(grep -o 'target_link_libraries([^ ]* PRIVATE [^)]*)' "$work/flat" |
        sed 's/^[^ ]* PRIVATE \(.*\))$/\1/')
    [ -n "$in_readme" ] && [ "$in_readme" = "$in_page" ] ||
        fail "the README links '$in_readme', the page '$in_page'"
    for variable in CXX CXXFLAGS LDFLAGS; do
        awk '/^ENVIRONMENT$/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$work/text" |
            grep -Eq "^ {7}$variable( |\$)" || fail "ENVIRONMENT has no entry $variable"
    done
    expect_statuses 0 1 2
fi
finish_page

# ---------------------------------------------------------------------------
# tessarel(7): descriptions and circuit programs.
page=tessarel.7
page_ok=1
if render TESSAREL 7 "CIRCUIT DESCRIPTIONS" COMPONENTS OPTIONS "KEYS AND MOUSE" \
    "TEST SCRIPTS" "VALUE CHANGE DUMP"; then
    grep -q '"tessarel - ' "$work/whatis" ||
        fail "whatis does not read 'tessarel - ...': $(cat "$work/whatis")"
    expect_text \
        '#include "Signal.h"' '#include "Schmtc.h"' '#include "ssiPh1.h"' \
        '#include "addStCmp.h"' '#include "Sim.h"' "void simnet()" \
        "ZERO" "ONE" "XXX" "HIZ" "UNINITIALIZED" \
        'Print "Tessarel 0.2.0" on standard output and exit with status 0.' \
        "TIME press KEY" "TIME expect NAME VALUE" "TIME set NAME VALUE" \
        "TIME snapshot FILE" "the rising edges are 68 apart, not 50" "(S, D, C, R)" \
        "Why a gate shows HIZ at start-up." \
        "PASS 100 z ZERO" "FAIL 200 c_out expected ONE got ZERO" \
        '"18 passed, 0 failed"' \
        '"Unable to open X Window"' \
        "Print the usage text of the letter options on standard error, after the key-help banner on standard output, and exit with status 0" \
        "tessarel-build(1)"
    expect_options -C -c -S -E -F -g -K -h -m -p -u -T -t -W -X -z \
        "--test=FILE" "--vcd=FILE" "--report=FILE" "--svg=FILE" "--web\\[=\\[HOST:\\]PORT\\]" \
        --timing "--timing-svg=FILE" --help --version
    expect_statuses 0 1 2 3 255 '128\+n'
fi
finish_page

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
