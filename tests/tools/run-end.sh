# run-end.sh -- sourced by the tests of runs that end early (a signal, the
# display lost): what such a run must still leave behind. The caller defines
# fail (one argument, the complaint).
#   check_dump WHAT VCD_CHECK DUMP [LOG]   the dump is sound to its end (with
#       LOG: agrees with the probe lines of the run), its last line complete
#   check_report WHAT REPORT XSD TESTS FAILURES [TYPE]   the JUnit report is
#       valid, with these counts; its last testcase failed with TYPE ("not
#       reached"), or (no TYPE) held
check_dump() {
    local what=$1 checker=$2 dump=$3 log=${4:-}
    [ -s "$dump" ] || { fail "$what: no dump"; return; }
    [ "$(tail -c 1 "$dump" | od -An -c | tr -d ' ')" = '\n' ] ||
        fail "$what: the dump's last line is cut off"
    if ! "$checker" "$dump" ${log:+--probes "$log"} >"$dump.check" 2>&1; then
        fail "$what: the dump is not sound:"
        cat "$dump.check"
    fi
}

check_report() {
    local what=$1 report=$2 xsd=$3 tests=$4 failures=$5 type=${6:-} got
    if ! xmllint --noout --schema "$xsd" "$report" 2>"$report.lint"; then
        fail "$what: the report is not valid JUnit XML:"
        cat "$report.lint"
        return
    fi
    got=$(xmllint --xpath 'concat(/testsuites/@tests, " ", /testsuites/@failures, " ",
        string(//testcase[last()]/failure/@type))' "$report")
    [ "$got" = "$tests $failures $type" ] ||
        fail "$what: the report says '$got', not '$tests $failures $type'"
}
