#!/usr/bin/env bash
# install-test.sh BUILD_DIR [SANITIZE] -- the library as a teacher uses it:
# installed into a prefix, then
#   - the installed README's links, paths and commands work from the prefix;
#   - the installed tessarel-build turns two sources into one program, run by
#     an unprivileged user (nobody, when the test runs as root) against a
#     read-only copy of the prefix;
#   - the installed course folder, copied, builds from the prefix with
#     find_package and with pkg-config, and every circuit's script holds in
#     both builds;
#   - the project builds as a subproject (add_subdirectory) of another
#     (in the plain build only).
# SANITIZE is 1 when BUILD_DIR's library carries the sanitizers, which every
# program linked with it must then carry too.
set -u
build=$1
sanitize=${2:-0}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail=0
complain() {
    echo "FAIL: $1"
    [ -f "${2:-}" ] && sed 's/^/  /' "$2" | head -n 30
    fail=1
}
flags="-O1 -g -Wall -Wextra"
[ "$sanitize" = 1 ] && flags="$flags -fsanitize=address,undefined"

# 1. INSTALL
if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    complain "cmake --install failed" "$work/install.log"
    exit 1
fi
for f in bin/tessarel-build include/tessarel/Signal.h include/tessarel/Component.h \
    lib/libtessarel.a lib/libtessarel_main.a lib/cmake/Tessarel/TessarelConfig.cmake \
    lib/tessarel/libtessarel.so lib/tessarel/pch/Tessarel.h.gch lib/tessarel/pch/command \
    lib/cmake/Tessarel/TessarelConfigVersion.cmake lib/pkgconfig/tessarel.pc \
    share/man/man1/tessarel-build.1 share/man/man7/tessarel.7 \
    share/tessarel/circuits/1-bit-ALU.cc share/doc/Tessarel/README.md; do
    [ -f "$work/prefix/$f" ] || complain "the prefix has no $f"
done
# The installed headers are the description's only include folder: nothing
# of the library's own units may be needed.
for h in "$work"/prefix/include/tessarel/*.h; do
    echo "#include \"$(basename "$h")\"" |
        g++ -std=c++17 -fsyntax-only -I "$work/prefix/include/tessarel" -x c++ - 2>"$work/h.err" ||
        complain "installed $(basename "$h") does not compile alone" "$work/h.err"
done

# 1b. THE INSTALLED README: it speaks of the installed tree, not of a
#     checkout. Every picture it links lies beside it, every PREFIX/ path it
#     names is in the prefix, every other relative path it names in
#     backquotes (and every .md file or LICENSE it names alone) is beside
#     it, and its commands (the lines of its sh blocks) run from the prefix
#     in a folder of their own.
readme_dir=$work/prefix/share/doc/Tessarel
readme=$readme_dir/README.md
if [ ! -f "$readme" ]; then
    complain "the prefix has no share/doc/Tessarel/README.md"
else
    # Links: ](TARGET), without a scheme or an anchor.
    grep -o '](\([^)]*\))' "$readme" | sed 's/^](\(.*\))$/\1/' | sort -u >"$work/links"
    [ -s "$work/links" ] || complain "the installed README links nothing"
    while read -r target; do
        case $target in http:* | https:* | mailto:* | '#'*) continue ;; esac
        [ -e "$readme_dir/$target" ] || complain "the installed README links $target, not installed"
    done <"$work/links"
    # Paths in backquotes or code: PREFIX/... in the prefix, the rest beside
    # the README; ./NAME is a program the reader builds.
    grep -o 'PREFIX/[^` )"]*' "$readme" | sed 's/[.,;:]*$//' | sort -u >"$work/prefix-paths"
    [ -s "$work/prefix-paths" ] || complain "the installed README names no installed path"
    while read -r path; do
        [ -e "$work/prefix/${path#PREFIX/}" ] ||
            complain "the installed README names $path, which the prefix does not have"
    done <"$work/prefix-paths"
    grep -o '`[^` ]*`' "$readme" | tr -d '`' | sort -u >"$work/quoted"
    while read -r path; do
        case $path in
        PREFIX* | /* | ./* | '~'* | *'('* | *'$'* | *'='*) continue ;;
        */* | *.md | LICENSE) ;;
        *) continue ;;
        esac
        [ -e "$readme_dir/$path" ] ||
            complain "the installed README names $path, which is not beside it"
    done <"$work/quoted"
    mkdir "$work/readme-run"
    awk '/^```sh$/ { on = 1; next } /^```/ { on = 0 } on' "$readme" |
        sed "s|PREFIX/|$work/prefix/|g" >"$work/readme-commands"
    [ -s "$work/readme-commands" ] || complain "the installed README has no commands"
    while read -r command; do
        if ! (cd "$work/readme-run" && unset DISPLAY &&
            PATH="$work/prefix/bin:$PATH" CXXFLAGS="$flags" \
                LDFLAGS="$([ "$sanitize" = 1 ] && echo -fsanitize=address,undefined)" \
                timeout 300 bash -c "$command") >"$work/readme-run.log" 2>&1 </dev/null; then
            complain "the installed README's command failed: $command" "$work/readme-run.log"
        fi
    done <"$work/readme-commands"
    grep -qx "18 passed, 0 failed" "$work/readme-run.log" ||
        complain "the installed README's last command did not end as it says" "$work/readme-run.log"
fi

# 2. TWO SOURCES, AN UNPRIVILEGED USER, A READ-ONLY PREFIX
cp -a "$work/prefix" "$work/readonly"
chmod -R a+rX,a-w "$work/readonly"
mkdir -m 777 "$work/student"
cat >"$work/student/half.h" <<'EOF'
#include "Schmtc.h"
#include "Signal.h"
// A half adder as a macro: its box, the sum and the carry inside.
void HalfAdder(const SD& sd, const Signal& a, const Signal& b, const Signal& s, const Signal& c);
EOF
cat >"$work/student/half.cc" <<'EOF'
#include "half.h"
#include "ssiPh1.h"
void HalfAdder(const SD& sd, const Signal& a, const Signal& b, const Signal& s, const Signal& c) {
    Module(sd, "Half", (a, b), (s, c));
    Xor(SD(sd, "a", 0), (a, b), s);
    And(SD(sd, "b", 0), (a, b), c);
}
EOF
cat >"$work/student/top.cc" <<'EOF'
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "half.h"
#include "ssiPh1.h"
void simnet() {
    Signal a(1, "a"), b(1, "b"), s(1, "s"), c(1, "c");
    Switch(SD("1a", 0), a, 'a', One, "");
    Switch(SD("2a", 0), b, 'b', One, "");
    HalfAdder(SD("1b-2b", 0), a, b, s, c);
    Probe(SD("1c", 0), s, "s", 0, 0);
    Probe(SD("2c", 0), c, "c", 0, 0);
}
EOF
# Both switches start at ONE: once settled the sum is ZERO and the carry ONE;
# pressing a (at 200) makes the sum ONE and the carry ZERO.
cat >"$work/student/half.test" <<'EOF'
100 expect s ZERO
100 expect c ONE
200 press a
300 expect s ONE
300 expect c ZERO
EOF
as_student() {
    if [ "$(id -u)" = 0 ]; then
        (cd "$work/student" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env HOME=/nonexistent CXXFLAGS="$flags" LDFLAGS="$([ "$sanitize" = 1 ] && echo -fsanitize=address,undefined)" "$@")
    else
        (cd "$work/student" && CXXFLAGS="$flags" "$@")
    fi
}
if ! as_student "$work/readonly/bin/tessarel-build" top.cc half.cc -o ha >"$work/ha.log" 2>&1; then
    complain "the installed tessarel-build did not build top.cc half.cc" "$work/ha.log"
elif [ ! -x "$work/student/ha" ]; then
    complain "tessarel-build -o ha made no program ha"
else
    as_student ./ha -X --test=half.test >/dev/null 2>"$work/ha.err"
    status=$?
    [ $status = 0 ] && [ "$(tail -n 1 "$work/ha.err")" = "4 passed, 0 failed" ] ||
        complain "the half adder's script did not hold (status $status)" "$work/ha.err"
fi
# The default output is ./NAME of the first source, in the current folder.
if as_student "$work/readonly/bin/tessarel-build" top.cc half.cc >"$work/top.log" 2>&1; then
    [ -x "$work/student/top" ] || complain "no ./top from tessarel-build top.cc half.cc"
else
    complain "tessarel-build top.cc half.cc failed" "$work/top.log"
fi
# With its default options the installed builder compiles a description
# that begins with Tessarel.h against the header precompiled at install
# time, and --quick links the installed shared library; the program is the
# half adder again, in one source. (A sanitized library needs other options.)
if [ "$sanitize" = 0 ]; then
    {
        echo '#include "Tessarel.h"'
        sed -n '/^void HalfAdder/,/^}/p' "$work/student/half.cc"
        sed -n '/^void simnet/,/^}/p' "$work/student/top.cc"
    } >"$work/student/quick.cc"
    saved_flags=$flags
    flags="-O2 -g -Wall -Wextra"
    if ! as_student "$work/readonly/bin/tessarel-build" --quick quick.cc -- -H >"$work/quick.log" 2>&1; then
        complain "the installed tessarel-build --quick did not build quick.cc" "$work/quick.log"
    else
        grep -Fqx "! $work/readonly/lib/tessarel/pch/Tessarel.h.gch" "$work/quick.log" ||
            complain "the installed precompiled Tessarel.h was not used" "$work/quick.log"
        readelf -d "$work/student/quick" | grep -q 'NEEDED.*libtessarel\.so' ||
            complain "--quick did not link the installed shared library"
        as_student ./quick -X --test=half.test >/dev/null 2>"$work/quick.err"
        status=$?
        [ $status = 0 ] && [ "$(tail -n 1 "$work/quick.err")" = "4 passed, 0 failed" ] ||
            complain "the quick half adder's script did not hold (status $status)" "$work/quick.err"
    fi
    flags=$saved_flags
fi
as_student "$work/readonly/bin/tessarel-build" top.cc missing.cc >/dev/null 2>"$work/missing.err"
status=$?
[ $status = 2 ] && [ "$(cat "$work/missing.err")" = "tessarel-build: no such file: missing.cc" ] ||
    complain "a missing source: status $status, not 2 with one line" "$work/missing.err"
[ "$("$work/readonly/bin/tessarel-build" --version)" = "Tessarel 0.2.0" ] ||
    complain "tessarel-build --version is not 'Tessarel 0.2.0'"

# 3. THE COURSE EXAMPLES, WITH find_package AND WITH pkg-config
#    As the course's README says: the installed course folder copied where
#    one can write, built there, and every circuit run under its script in
#    that folder (the ROM counter reads pi-digits.hex from it).
installed_course=$work/readonly/share/tessarel/examples/course
course=$root/examples/course
course_programs="static-hazard majority inverter rom-counter register-file"
if [ ! -d "$installed_course" ]; then
    complain "the prefix has no share/tessarel/examples/course"
elif [ -d "$course" ]; then
    for copy in course-cmake course-pc; do
        cp -r "$installed_course" "$work/$copy"
        chmod -R u+w "$work/$copy"
    done
    if ! cmake -S "$work/course-cmake" -B "$work/course-cmake/build" \
        -DCMAKE_PREFIX_PATH="$work/readonly" -DCMAKE_CXX_FLAGS="$flags" >"$work/cc.log" 2>&1 ||
        ! cmake --build "$work/course-cmake/build" -j 2 >>"$work/cc.log" 2>&1; then
        complain "the course examples did not build with find_package" "$work/cc.log"
    elif ! ctest --test-dir "$work/course-cmake/build" --output-on-failure >"$work/cc-test.log" 2>&1; then
        complain "the course scripts did not hold (find_package build)" "$work/cc-test.log"
    else
        for p in $course_programs; do
            grep -Eq "Test +#[0-9]+: $p \.+ +Passed" "$work/cc-test.log" ||
                complain "the find_package build ran no script of $p" "$work/cc-test.log"
        done
    fi
    # The grader: the model answer, a buffer where an inverter belongs (it
    # fails at 20, 120 and 220 and holds the XXX at 117), a description
    # that does not compile.
    printf '%s\t%s\t%s\t%s\n' student passed failed result ada 4 0 passed ben 1 3 failed \
        "cleo ray" 0 0 "build failed" >"$work/grades.want"
    # AddressSanitizer reserves terabytes of address space for its shadow:
    # the grader's limit on it must let a sanitized program start.
    if ! PATH="$work/readonly/bin:$PATH" CXXFLAGS="$flags" \
        LDFLAGS="$([ "$sanitize" = 1 ] && echo -fsanitize=address,undefined)" \
        GRADE_MEMORY_LIMIT="$([ "$sanitize" = 1 ] && echo 999999999 || echo 2048)" \
        "$course/grade.sh" "$course/inverter.test" "$course/students" >"$work/grades" \
        2>"$work/grades.err"; then
        complain "grade.sh failed" "$work/grades.err"
    elif ! cmp -s "$work/grades.want" "$work/grades"; then
        complain "grade.sh's lines are not the expected ones" "$work/grades"
    fi
    # make check runs every program under its script in the folder.
    if ! PKG_CONFIG_PATH="$work/readonly/lib/pkgconfig" CXXFLAGS="$flags" \
        LDFLAGS="$([ "$sanitize" = 1 ] && echo -fsanitize=address,undefined)" \
        make -C "$work/course-pc" >"$work/pc.log" 2>&1; then
        complain "the course examples did not build with pkg-config" "$work/pc.log"
    elif ! PKG_CONFIG_PATH="$work/readonly/lib/pkgconfig" make -C "$work/course-pc" check \
        >"$work/pc-check.log" 2>&1; then
        complain "the course scripts did not hold (pkg-config build)" "$work/pc-check.log"
    else
        for p in $course_programs; do
            grep -Fqx "./$p -X --test=$p.test" "$work/pc-check.log" ||
                complain "make check ran no script of $p" "$work/pc-check.log"
        done
    fi
fi

# 5. THE COURSE SERVER, from the package: started on a copy of its sample
# course in one command, a submission from a terminal.
if [ -x "$work/prefix/bin/tessarel-serve" ]; then
    # A sanitized library's programs need the sanitizers' options and room.
    serve_env=(GRADE_MEMORY_LIMIT=2048)
    [ "$sanitize" = 1 ] && serve_env=(GRADE_MEMORY_LIMIT=999999999 "CXXFLAGS=$flags"
        LDFLAGS=-fsanitize=address,undefined)
    start_server() {
        env "${serve_env[@]}" "$work/prefix/bin/tessarel-serve" --sample "$work/class" \
            --listen 127.0.0.1:0 >"$work/serve.log" 2>&1 &
        serve=$!
        for _ in $(seq 100); do
            grep -q "^The teacher's page: " "$work/serve.log" && break
            sleep 0.1
        done
    }
    start_server
    grep -qx "Copied the sample course into $work/class" "$work/serve.log" ||
        complain "tessarel-serve --sample did not say it copied the sample course" "$work/serve.log"
    link=$(sed -n 's/^ada,[^,]*,//p' "$work/class/links.csv" 2>/dev/null)
    if [ -z "$link" ]; then
        complain "the installed tessarel-serve wrote no link for ada" "$work/serve.log"
    elif ! TESSAREL_LINK=$link "$work/prefix/bin/tessarel-submit" inverter \
        "$work/prefix/share/tessarel/examples/course/inverter.cc" >"$work/submit.log" 2>&1 ||
        ! grep -q '^inverter submission #1: passed (4 passed, 0 failed)$' "$work/submit.log"; then
        complain "the installed tessarel-submit did not pass the inverter" "$work/submit.log"
    fi
    kill -TERM $serve 2>/dev/null
    wait $serve || complain "tessarel-serve did not end at SIGTERM with status 0" "$work/serve.log"
    # The same command again serves the copy as it is: ada's link (on this
    # start's port) and her submission kept.
    start_server
    ! grep -q "^Copied" "$work/serve.log" ||
        complain "tessarel-serve --sample copied over a course that was there" "$work/serve.log"
    again=$(sed -n 's/^ada,[^,]*,//p' "$work/class/links.csv" 2>/dev/null)
    [ -n "$link" ] && [ "${again#http://*/}" = "${link#http://*/}" ] ||
        complain "the copy served again gave ada another link: $link, then $again" "$work/serve.log"
    TESSAREL_LINK=$again "$work/prefix/bin/tessarel-submit" inverter \
        "$work/prefix/share/tessarel/examples/course/inverter.cc" >"$work/submit.log" 2>&1
    grep -q '^inverter submission #2: passed' "$work/submit.log" ||
        complain "the copy served again lost ada's first submission" "$work/submit.log"
    kill -TERM $serve 2>/dev/null
    wait $serve || complain "tessarel-serve did not end at SIGTERM with status 0" "$work/serve.log"
fi

# 4. A SUBPROJECT. What it checks is how the project's CMake files behave
#    inside another project, which the library's flags do not change: the
#    plain build runs it, and the sanitized build, which would compile the
#    whole library once more for nothing new, leaves it out.
if [ "$sanitize" = 0 ]; then
    mkdir "$work/outer"
    cat >"$work/outer/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(Outer CXX)
add_subdirectory("$root" tessarel)
add_executable(alu "$root/circuits/1-bit-ALU.cc")
target_link_libraries(alu PRIVATE Tessarel::main)
EOF
    if ! cmake -S "$work/outer" -B "$work/outer/build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="$flags" >"$work/outer.log" 2>&1 ||
        ! cmake --build "$work/outer/build" -j 2 >>"$work/outer.log" 2>&1; then
        complain "Tessarel did not build as a subproject" "$work/outer.log"
    elif ! "$work/outer/build/alu" -X --test="$root/circuits/1-bit-ALU.test" >/dev/null \
        2>"$work/alu.err"; then
        complain "the ALU built as a subproject failed its script" "$work/alu.err"
    fi
fi

[ $fail = 0 ] && echo "installed, built by an unprivileged user, as a package$([ "$sanitize" = 0 ] && echo " and as a subproject"); the course server served from the package"
exit $fail
