#!/usr/bin/env bash
# output-files-test.sh ALU GATE_ERRORS CLOCK -- the files a run reads and
# writes: two options naming one file are a usage error (status 2) before
# anything is written, however the names are spelled (standard output under
# any of its names, a link to a file not made yet), though the null device
# may be named by several; a dump is written beside its file and renamed
# into place at the end, so a description that fails or a run that is killed
# leaves an earlier dump as it was; a symbolic link is written through, not
# replaced; a replaced file keeps its mode and owner, and one that the user
# may not write is refused; a stop signal ends a dump that waits for its
# pipe's reader.
#   ALU          the one-bit ALU (binds the keys a and b, has the wire z)
#   GATE_ERRORS  golden-gate-errors: -u 0 1 stops with a description error
#   CLOCK        golden-clock: a clock that runs for ever without -T
set -u
alu=$1 gate_errors=$2 clock=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
complain() { echo "FAIL: $*"; fail=1; }

mkdir "$work/sub" "$work/out"
printf '100 press a\n200 expect z ONE\n' >"$work/x.test"
ln "$work/x.test" "$work/hard.test"
ln -s x.test "$work/soft.test"
printf 'earlier\n' >"$work/old.vcd"
ln -s real.vcd "$work/dangling.vcd"
ln -s sub/later.svg "$work/later.svg"

# 1. Pairs of options that name one file. Each row: the options as given,
#    then the two "--option=file" texts the message names, in that order.
#    Existing files compare by identity (links included); names that do not
#    exist yet by their folder and name, after the links that lead to them.
#    Standard output is a pipe here, which "-" and /dev/stdout both name.
while IFS='|' read -r args first second; do
    [ -n "$args" ] || continue
    cp "$work/x.test" "$work/x.before"
    cp "$work/old.vcd" "$work/old.before"
    read -r -a argv <<<"$args"
    (cd "$work" && "$alu" -X "${argv[@]}" 2>err) | cat >/dev/null
    status=${PIPESTATUS[0]}
    # An output on standard output sends the key-help banner, which comes
    # before the options are read, to standard error.
    if grep -q -- '<-- UNINITIALIZED signal' "$work/err"; then
        sed -i -e '1,/<-- UNINITIALIZED signal/d' -e '/^$/d' "$work/err"
    fi
    [ $status = 2 ] || complain "$args: status $status, not 2"
    want="$alu: options $first and $second name the same file"
    grep -qxF -- "$want" "$work/err" || { complain "$args: not the message '$want':"; cat "$work/err"; }
    [ "$(wc -l <"$work/err")" = 1 ] || { complain "$args: more than the one message:"; cat "$work/err"; }
    cmp -s "$work/x.test" "$work/x.before" || complain "$args: the script was changed"
    cmp -s "$work/old.vcd" "$work/old.before" || complain "$args: old.vcd was changed"
    left=$(cd "$work" && find . -newer x.before -type f ! -name err ! -name '*.before')
    [ -z "$left" ] || complain "$args: files were written: $left"
    rm -f "$work"/*.before
done <<'EOF'
--test=x.test --vcd=x.test|--test=x.test|--vcd=x.test
--test=x.test --vcd=./x.test|--test=x.test|--vcd=./x.test
--test=./x.test --report=sub/../x.test|--test=./x.test|--report=sub/../x.test
--test=x.test --svg=hard.test|--test=x.test|--svg=hard.test
--test=soft.test --vcd=x.test|--test=soft.test|--vcd=x.test
--svg=x.test --test=x.test|--test=x.test|--svg=x.test
--test=x.test --vcd=new.vcd --report=./new.vcd|--vcd=new.vcd|--report=./new.vcd
--test=x.test --vcd=out//new.vcd --svg=out/./new.vcd|--vcd=out//new.vcd|--svg=out/./new.vcd
--test=x.test --report=r.xml --svg=r.xml|--report=r.xml|--svg=r.xml
--test=x.test --vcd=old.vcd --svg=./old.vcd|--vcd=old.vcd|--svg=./old.vcd
--vcd=no/dir/a.vcd --svg=./no//dir/a.vcd|--vcd=no/dir/a.vcd|--svg=./no//dir/a.vcd
--test=x.test --timing-svg=./x.test|--test=x.test|--timing-svg=./x.test
--svg=t.svg --timing-svg=t.svg|--svg=t.svg|--timing-svg=t.svg
--vcd=- --svg=/dev/stdout|--vcd=-|--svg=/dev/stdout
--svg=- --timing-svg=/proc/self/fd/1|--svg=-|--timing-svg=/proc/self/fd/1
--vcd=dangling.vcd --svg=real.vcd|--vcd=dangling.vcd|--svg=real.vcd
--svg=later.svg --timing-svg=sub/./later.svg|--svg=later.svg|--timing-svg=sub/./later.svg
EOF
[ -e "$work/real.vcd" ] || [ -e "$work/sub/later.svg" ] && complain "a link's file was made"

# 1b. Names that may stand together: the null device keeps nothing, under
#     any of its names and as standard output; a script named "-" is a file
#     of that name, which standard output is not.
cp "$work/x.test" "$work/-"
while read -r args; do
    [ -n "$args" ] || continue
    read -r -a argv <<<"$args"
    (cd "$work" && "$alu" -X "${argv[@]}" >/dev/null 2>err)
    status=$?
    [ $status = 0 ] || { complain "$args: status $status, not 0"; cat "$work/err"; }
done <<'EOF'
--test=x.test --vcd=/dev/null --svg=/dev/null --report=/dev/null --timing-svg=/dev/null
--test=x.test --vcd=- --svg=/dev/null --report=/dev/./null
--test=- --vcd=-
EOF
rm "$work/-"

# 2. Different files: the run goes ahead and writes each of them.
(cd "$work" && "$alu" -X --test=x.test --vcd=out/x.test --report=sub/x.test --svg=x.svg \
    >/dev/null 2>err)
status=$?
[ $status = 0 ] || { complain "distinct files: status $status, not 0"; cat "$work/err"; }
for f in out/x.test sub/x.test x.svg; do [ -s "$work/$f" ] || complain "distinct files: no $f"; done

# 3. A description that fails (status 1) leaves the earlier dump whole and
#    no temporary file beside it.
cp "$work/old.vcd" "$work/keep.vcd"
(cd "$work" && "$gate_errors" -X -u 0 1 --vcd=keep.vcd >/dev/null 2>err)
status=$?
[ $status = 1 ] || complain "a failing description: status $status, not 1"
cmp -s "$work/keep.vcd" "$work/old.vcd" || complain "a failing description changed keep.vcd"
[ -z "$(find "$work" -name 'keep.vcd?*')" ] || complain "a temporary dump was left behind"

# 4. A run killed while it dumps (no handler can run) leaves the earlier dump
#    whole: the half-written one is never in its place.
(cd "$work" && exec "$clock" -X --vcd=keep.vcd >/dev/null 2>&1) &
pid=$!
for _ in $(seq 50); do
    [ -n "$(find "$work" -name 'keep.vcd.*' -size +1k)" ] && break
    sleep 0.1
done
[ -n "$(find "$work" -name 'keep.vcd.*' -size +1k)" ] || complain "the clock's dump did not grow beside keep.vcd"
kill -KILL $pid
wait $pid 2>/dev/null
cmp -s "$work/keep.vcd" "$work/old.vcd" || complain "a killed run changed keep.vcd"

# 5. A run that ends as asked puts its dump in place of the earlier one.
(cd "$work" && "$clock" -X -T 100 --vcd=keep.vcd >/dev/null 2>&1)
head -n 1 "$work/keep.vcd" | grep -q '^\$version' || complain "a finished run did not replace keep.vcd"
grep -qx '#116' "$work/keep.vcd" && ! grep -qx '#121' "$work/keep.vcd" ||
    complain "the replaced dump does not end with the changes at 116"

# 6. A symbolic link (as /dev/stdout is one) is written through, never
#    replaced by a renamed file: the link stays, its file gets the output.
mkdir "$work/links"
for kind in vcd report svg; do
    : >"$work/links/$kind.real"
    ln -s "$kind.real" "$work/links/$kind.link"
done
(cd "$work/links" && "$alu" -X --test=../x.test --vcd=vcd.link --report=report.link \
    --svg=svg.link >/dev/null 2>err)
status=$?
[ $status = 0 ] || { complain "outputs through links: status $status"; cat "$work/links/err"; }
for kind in vcd report svg; do
    [ -L "$work/links/$kind.link" ] || complain "--$kind replaced the link $kind.link"
    [ -s "$work/links/$kind.real" ] || complain "--$kind wrote nothing through $kind.link"
done
grep -q '^\$enddefinitions' "$work/links/vcd.real" || complain "vcd.real holds no dump"
grep -q '<testsuites' "$work/links/report.real" || complain "report.real holds no report"
grep -q '<svg' "$work/links/svg.real" || complain "svg.real holds no picture"

# 7. Through a link, a description that fails leaves the link's file as
#    it was (and the link a link): the dump is written beside the file the
#    link leads to and renamed over it only at a good end.
printf 'earlier\n' >"$work/links/kept.real"
ln -s kept.real "$work/links/kept.link"
(cd "$work/links" && "$gate_errors" -X -u 0 1 --vcd=kept.link >/dev/null 2>err)
status=$?
[ $status = 1 ] || complain "a failing description through a link: status $status, not 1"
[ -L "$work/links/kept.link" ] || complain "a failing description replaced the link kept.link"
[ "$(cat "$work/links/kept.real")" = earlier ] || complain "a failing description changed kept.real"
[ -z "$(find "$work/links" -name 'kept.*.tmp')" ] || complain "a temporary dump was left behind a link"

# 8. A pipe that nobody reads is not waited for: "cannot write", status 2,
#    within seconds, for the files opened at the start (the dump) and at the
#    end (the report, the pictures).
mkfifo "$work/pipe"
for option in --vcd --report --svg --timing-svg; do
    (cd "$work" && exec timeout -s KILL 10 "$alu" -X --test=x.test "$option=pipe" >/dev/null 2>err)
    status=$?
    [ $status = 2 ] || complain "$option=FIFO without a reader: status $status, not 2"
    grep -q 'pipe.*cannot write\|cannot write.*pipe' "$work/err" ||
        { complain "$option=FIFO without a reader: no 'cannot write' message:"; cat "$work/err"; }
done

# 9. A write that waits on a pipe whose reader does not read: a stop signal
#    ends the process at once (128 + its number, as a second one always
#    did), and no temporary file of the outputs not yet in place is left
#    (the clock's picture of 30000 time units is far larger than a pipe holds).
sleep 30 <>"$work/pipe" &
holder=$!
printf 'earlier\n' >"$work/wait.vcd"
(cd "$work" && exec "$clock" -X -T 30000 --vcd=wait.vcd --timing-svg=pipe >/dev/null 2>err) &
pid=$!
for _ in $(seq 50); do
    [ -n "$(find "$work" -name 'wait.vcd.*.tmp' -size +1k)" ] && break
    sleep 0.1
done
sleep 1
kill -TERM $pid 2>/dev/null
for _ in $(seq 20); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
# Before the fix only a second signal ended such a run.
kill -0 $pid 2>/dev/null && { complain "SIGTERM did not end a write that waits on a pipe"; kill -TERM $pid; }
wait $pid
status=$?
kill $holder 2>/dev/null
wait $holder 2>/dev/null
[ $status = 143 ] || complain "a write that waits ended by SIGTERM: status $status, not 143"
[ "$(cat "$work/wait.vcd")" = earlier ] || complain "a run ended while it wrote changed wait.vcd"
[ -z "$(find "$work" -name 'wait.vcd.*')" ] || complain "a run ended while it wrote left its temporary dump"

# 10. A replaced file keeps its mode, reached by its name or through a link
#     (which stays a link), and its owner and group where the run may give
#     them (as root it may; an ordinary user's files are its own).
#     Each row: the output option, the mode, whether through a link.
mkdir "$work/modes"
while read -r option mode linked; do
    [ -n "$option" ] || continue
    target=$work/modes/${option#--}-$mode.out
    printf 'earlier\n' >"$target"
    chmod "$mode" "$target"
    [ "$(id -u)" = 0 ] && chown 65534:65534 "$target"
    before=$(stat -c '%u:%g' "$target")
    name=$target
    [ "$linked" = link ] && { name=$target.link; ln -s "$(basename "$target")" "$name"; }
    (cd "$work" && "$alu" -X --test=x.test "$option=$name" >/dev/null 2>err)
    status=$?
    [ $status = 0 ] || { complain "$option=$name ($mode): status $status"; cat "$work/err"; }
    [ "$(cat "$target")" != earlier ] || complain "$option=$name ($mode): not replaced"
    [ "$linked" != link ] || [ -L "$name" ] || complain "$option=$name ($mode): the link was replaced"
    got=$(stat -c '%a %u:%g' "$target")
    [ "$got" = "$mode $before" ] || complain "$option=$name: mode and owner $got, not $mode $before"
done <<'EOF'
--vcd 600
--vcd 600 link
--report 640
--svg 600 link
--timing-svg 755
EOF

# 11. A file the user may not write is refused ("cannot write", status 2),
#     though its folder would let a file be renamed over it, and stays as it
#     was, also through a link. Run as an ordinary user: as root the file
#     could be written. Each row: the option, the file, the name given.
mkdir "$work/theirs"
printf 'earlier\n' >"$work/theirs/kept.out"
chmod 444 "$work/theirs/kept.out"
ln -s kept.out "$work/theirs/kept.link"
as_user=()
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || { echo "setpriv is not installed"; exit 1; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$work"
    chown -R 65534:65534 "$work/theirs"
fi
while read -r option name; do
    [ -n "$option" ] || continue
    (cd "$work/theirs" && "${as_user[@]}" "$alu" -X --test=../x.test "$option=$name" >/dev/null 2>err)
    status=$?
    [ $status = 2 ] || complain "$option=$name (read-only): status $status, not 2"
    grep -F "$name" "$work/theirs/err" | grep -q 'cannot write.*(Permission denied)$' ||
        { complain "$option=$name (read-only): not refused as not writable:"; cat "$work/theirs/err"; }
    [ "$(cat "$work/theirs/kept.out")" = earlier ] || complain "$option=$name (read-only): the file changed"
    [ -L "$work/theirs/kept.link" ] || complain "$option=$name (read-only): the link was replaced"
    left=$(find "$work/theirs" -name '*.tmp')
    [ -z "$left" ] || complain "$option=$name (read-only): left $left"
done <<'EOF'
--vcd kept.out
--vcd kept.link
--report kept.out
--svg kept.link
EOF

# 12. A dump streamed into a pipe whose reader has stopped reading: the
#     write waits for room when the signal comes, and the first one of each
#     kind ends the run (128 + its number), the dump said to be incomplete,
#     what reached the pipe left there: the start of the whole dump. The
#     pipe is held open for reading by this shell, which reads it only once
#     the run has ended.
"$clock" -X -T 200000 --vcd="$work/whole.vcd" >/dev/null 2>&1
mkfifo "$work/stream"
exec 3<>"$work/stream"
for case in "INT 130" "TERM 143" "HUP 129"; do
    read -r signal status <<<"$case"
    (cd "$work" && exec env --default-signal=INT,TERM,HUP "$clock" -X --vcd=stream \
        >/dev/null 2>err) &
    pid=$!
    # Waiting for room: asleep, where a busy run never is.
    asleep=0
    for _ in $(seq 100); do
        state=$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)
        if [ "$state" = S ]; then asleep=$((asleep + 1)); else asleep=0; fi
        [ $asleep = 3 ] && break
        sleep 0.05
    done
    [ $asleep = 3 ] || complain "SIG$signal: the dump into the pipe did not wait"
    kill -s "$signal" $pid
    for _ in $(seq 20); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    # Before, the write resumed after the signal and only a second one ended it.
    kill -0 $pid 2>/dev/null && { complain "SIG$signal did not end a dump that waits on a pipe"; kill -KILL $pid; }
    wait $pid
    got=$?
    timeout 1 cat <&3 >"$work/streamed.vcd"
    [ $got = "$status" ] || complain "SIG$signal ended a dump that waits: status $got, not $status"
    grep -qxF "stream: the value change dump could not be written completely" "$work/err" ||
        { complain "SIG$signal: the dump was not said to be incomplete:"; cat "$work/err"; }
    size=$(stat -c %s "$work/streamed.vcd")
    [ "$size" -gt 0 ] && cmp -s -n "$size" "$work/streamed.vcd" "$work/whole.vcd" ||
        complain "SIG$signal: the pipe does not hold the start of the dump ($size bytes)"
done
exec 3<&-

[ $fail = 0 ] && echo "output files hold"
exit $fail
