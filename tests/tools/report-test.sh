#!/usr/bin/env bash
# report-test.sh ALU -- the JUnit report of a test script (--report=FILE):
# well-formed, valid against tests/tools/junit.xsd, with the counts and the
# failure of the run; a line that fails at run time (a snapshot that cannot
# be written) is an error in it; an unwritable report is status 2 with the file's name;
# a run that fails before its end leaves an earlier report as it was;
# --report-nonce puts its text into the report and nowhere else.
set -u
alu=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
complain() { echo "FAIL: $*"; fail=1; }
command -v xmllint >/dev/null || { echo "xmllint is not installed"; exit 1; }

# 1. The README's failing example: one expectation holds, one does not, and
#    one (beyond -T) is not reached.
cp "$root/tests/golden/cases/scripts/alu-wrong.test" "$work/wrong.test"
echo "900 expect z ONE" >>"$work/wrong.test"
(cd "$work" && "$alu" -X -T 500 --test=wrong.test --report=report.xml >/dev/null 2>err)
status=$?
[ $status = 3 ] || complain "a failing script with --report: status $status, not 3"
xmllint --noout --schema "$here/junit.xsd" "$work/report.xml" 2>"$work/lint" ||
    { complain "the report is not valid JUnit XML:"; cat "$work/lint"; }
expect_xpath() {  # expect_xpath XPATH VALUE
    local got
    got=$(xmllint --xpath "$1" "$work/report.xml" 2>/dev/null)
    [ "$got" = "$2" ] || complain "$1 is '$got', not '$2'"
}
expect_xpath 'string(/testsuites/testsuite/@name)' 'wrong.test'
expect_xpath 'string(/testsuites/testsuite/@tests)' '3'
expect_xpath 'string(/testsuites/testsuite/@failures)' '2'
expect_xpath 'string(/testsuites/@failures)' '2'
expect_xpath 'count(//testcase)' '3'
expect_xpath 'string(//testcase[1]/@name)' 'wrong.test:3 expect z ONE'
expect_xpath 'count(//testcase[1]/failure)' '0'
expect_xpath 'string(//testcase[2]/@name)' 'wrong.test:4 expect c_out ONE'
expect_xpath 'string(//testcase[2]/failure/@message)' 'at time 200 expected ONE, found ZERO'
expect_xpath 'string(//testcase[3]/failure/@type)' 'not reached'
expect_xpath 'string(//testcase[3]/failure/@message)' 'not reached: the run ended before time 900'
[ -z "$(find "$work" -name 'report.xml.*')" ] || complain "a temporary report was left behind"

# 2. A report that cannot be written: the run's results stand, status 2.
(cd "$work" && "$alu" -X --test=wrong.test --report=no/such/dir/r.xml >/dev/null 2>err)
status=$?
[ $status = 2 ] || complain "an unwritable report: status $status, not 2"
grep -qx 'cannot write no/such/dir/r.xml (No such file or directory)' "$work/err" ||
    { complain "no message naming the unwritable report:"; cat "$work/err"; }

# 3. A script that cannot be read stops the run before anything is written:
#    the earlier report stays whole.
cp "$work/report.xml" "$work/before.xml"
(cd "$work" && "$alu" -X --test=missing.test --report=report.xml >/dev/null 2>/dev/null)
cmp -s "$work/before.xml" "$work/report.xml" || complain "a failed run changed the earlier report"

# 4. A snapshot that cannot be written: every expectation holds, yet the
#    report must not say that all passed. The line is an error, counted.
printf '100 expect z ZERO\n150 snapshot /dev/full\n160 snapshot no/such/dir/s.svg\n' >"$work/snap.test"
(cd "$work" && "$alu" -X --test=snap.test --report=report.xml >/dev/null 2>err)
status=$?
[ $status = 2 ] || complain "an unwritable snapshot with --report: status $status, not 2"
xmllint --noout --schema "$here/junit.xsd" "$work/report.xml" 2>"$work/lint" ||
    { complain "the report is not valid JUnit XML:"; cat "$work/lint"; }
expect_xpath 'string(/testsuites/testsuite/@tests)' '3'
expect_xpath 'string(/testsuites/testsuite/@failures)' '0'
expect_xpath 'string(/testsuites/testsuite/@errors)' '2'
expect_xpath 'string(/testsuites/@errors)' '2'
expect_xpath 'count(//testcase[1]/*)' '0'
expect_xpath 'string(//testcase[2]/@name)' 'snap.test:2 snapshot /dev/full'
expect_xpath 'string(//testcase[3]/@name)' 'snap.test:3 snapshot no/such/dir/s.svg'
message=$(grep '^snap.test:3: ' "$work/err")
[ -n "$message" ] || complain "no FILE:LINE message for the snapshot at line 3"
expect_xpath 'string(//testcase[3]/error/@message)' "$message"

# 5. --report without a script is a usage error.
(cd "$work" && "$alu" -X --report=lonely.xml >/dev/null 2>err)
status=$?
[ $status = 2 ] && grep -qx -- '--report=lonely.xml needs a test script (--test=FILE)' "$work/err" ||
    complain "--report without --test: status $status"
[ ! -e "$work/lonely.xml" ] || complain "--report without --test wrote a file"

# 6. The nonce comes back in the report as the testsuite's one property, and
#    a report without --report-nonce has no properties at all.
nonce=0123456789abcdef.A-Z_z
(cd "$work" && "$alu" -X -T 500 --test=wrong.test --report=report.xml "--report-nonce=$nonce" \
    >out 2>err)
status=$?
[ $status = 3 ] || complain "a failing script with --report-nonce: status $status, not 3"
xmllint --noout --schema "$here/junit.xsd" "$work/report.xml" 2>"$work/lint" ||
    { complain "the report with a nonce is not valid JUnit XML:"; cat "$work/lint"; }
expect_xpath 'count(//properties/property)' '1'
expect_xpath 'string(/testsuites/testsuite/properties/property[@name="nonce"]/@value)' "$nonce"
expect_xpath 'string(/testsuites/testsuite/@failures)' '2'
! grep -q "$nonce" "$work/out" "$work/err" || complain "the nonce was printed"
(cd "$work" && "$alu" -X -T 500 --test=wrong.test --report=plain.xml >/dev/null 2>&1)
[ "$(xmllint --xpath 'count(//properties)' "$work/plain.xml")" = 0 ] ||
    complain "a report without --report-nonce has properties"

# 7. A nonce that is not 1-128 letters, digits, '.', '-' or '_', or one
#    without a report, is a usage error before anything runs.
long=$(printf 'n%.0s' $(seq 129))
for bad in "" "a b" "a\"b" "<x>" "$long"; do
    (cd "$work" && "$alu" -X --test=wrong.test --report=bad.xml "--report-nonce=$bad" \
        >/dev/null 2>err)
    status=$?
    [ $status = 2 ] && grep -q "needs 1-128 letters, digits" "$work/err" ||
        complain "--report-nonce='$bad': status $status"
    [ ! -e "$work/bad.xml" ] || complain "--report-nonce='$bad' wrote a report"
done
(cd "$work" && "$alu" -X --test=wrong.test --report-nonce=abc >/dev/null 2>err)
status=$?
[ $status = 2 ] && grep -q -- 'option --report-nonce needs --report=<file>$' "$work/err" ||
    complain "--report-nonce without --report: status $status"

[ $fail = 0 ] && echo "the JUnit report holds"
exit $fail
