#!/usr/bin/env bash
# no-x11-test.sh BUILD_DIR ALU -- a build without the X window
# (TESSAREL_X11=OFF) needs nothing of X11, as on a machine without
# libx11-dev:
#   - no object of the library, its main or the shipped circuits read an X11
#     header (the compiler's own dependency files list every header read);
#   - neither library leaves an Xlib function to be found, and no circuit
#     loads libX11;
#   - tessarel-build, pkg-config and find_package(Tessarel) link a circuit
#     without Xlib, the last with X11 hidden from CMake, and the programs run;
#   - a run without -X says once that there is no X window, names --web and
#     -X, and runs as with -X, even where DISPLAY names a display.
set -u
build=$1 alu=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
complain() {
    echo "FAIL: $1"
    [ -f "${2:-}" ] && sed 's/^/  /' "$2" | head -n 30
    fail=1
}
message="This build has no X window -- use --web or -X; running as with -X"

# 1. HEADERS READ
depfiles=$(find "$build/CMakeFiles/tessarel.dir" "$build/CMakeFiles/tessarel_main.dir" \
    "$build/CMakeFiles/1-bit-ALU.dir" -name '*.o.d')
[ -n "$depfiles" ] || complain "no dependency files of the library under $build/CMakeFiles"
for d in $depfiles; do
    if grep -q '/X11/' "$d"; then
        complain "${d#"$build/CMakeFiles/"} reads an X11 header"
    fi
done
[ -e "$build/CMakeFiles/tessarel.dir/src/display/XSurface.cc.o" ] &&
    complain "the library has the X drawing surface"

# 2. SYMBOLS AND SHARED LIBRARIES
# Undefined in some object and defined in none: what the libraries need from
# elsewhere. Xlib's names start with X (or _X); so does our own XW_geometry,
# which the libraries define.
libs=("$build/libtessarel.a" "$build/libtessarel_main.a")
nm --defined-only "${libs[@]}" | awk 'NF == 3 { print $3 }' | sort -u >"$work/defined"
nm -u "${libs[@]}" | awk 'NF == 2 { print $2 }' | sort -u | comm -23 - "$work/defined" |
    grep -E '^(X[A-Z]|_X)' >"$work/x-symbols"
[ -s "$work/x-symbols" ] && complain "the libraries need Xlib functions" "$work/x-symbols"
for program in "$alu" "$build"/circuits/*; do
    [ -x "$program" ] || continue
    ldd "$program" >"$work/ldd" 2>&1
    grep -q 'libX11' "$work/ldd" && complain "$(basename "$program") loads libX11" "$work/ldd"
done

# 3. THE THREE WAYS TO BUILD A CIRCUIT, from the build folder and from a prefix
cp "$root/circuits/1-bit-ALU.cc" "$root/circuits/1-bit-ALU.test" "$work/"
runs_script() {  # PROGRAM: the ALU's shipped script holds without a window
    "$1" -X --test="$work/1-bit-ALU.test" >/dev/null 2>"$work/run.err" &&
        tail -n 1 "$work/run.err" | grep -q ' passed, 0 failed$'
}
if ! (cd "$work" && TESSAREL_BUILD_DIR=$build CXXFLAGS="-O1" \
    "$root/bin/tessarel-build" 1-bit-ALU.cc -o built) >"$work/build.log" 2>&1; then
    complain "tessarel-build did not link the ALU" "$work/build.log"
else
    runs_script "$work/built" || complain "the ALU from tessarel-build failed its script" "$work/run.err"
fi

if ! cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
    complain "cmake --install failed" "$work/install.log"
else
    pc=$(PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig pkg-config --libs tessarel)
    case " $pc " in
    *X11*) complain "pkg-config --libs tessarel names Xlib: $pc" ;;
    esac
    if ! g++ -std=c++17 -O1 "$work/1-bit-ALU.cc" $(PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig \
        pkg-config --cflags --libs tessarel) -o "$work/by-pc" >"$work/pc.log" 2>&1; then
        complain "pkg-config's flags did not link the ALU" "$work/pc.log"
    else
        runs_script "$work/by-pc" || complain "the ALU linked by pkg-config failed its script" "$work/run.err"
    fi
    mkdir "$work/course"
    cat >"$work/course/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(course LANGUAGES CXX)
find_package(Tessarel 0.2 REQUIRED)
add_executable(alu ../1-bit-ALU.cc)
target_link_libraries(alu PRIVATE Tessarel::main)
CMAKE
    # X11 hidden, as on a machine without it: the package must not look for it.
    if ! { cmake -S "$work/course" -B "$work/course/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
        -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DCMAKE_BUILD_TYPE=Release &&
        cmake --build "$work/course/build"; } >"$work/course.log" 2>&1; then
        complain "find_package(Tessarel) with X11 hidden did not build the ALU" "$work/course.log"
    else
        runs_script "$work/course/build/alu" ||
            complain "the ALU built by find_package failed its script" "$work/run.err"
    fi
fi

# 4. THE RUN THAT ASKS FOR A WINDOW
DISPLAY=:0 "$alu" </dev/null >/dev/null 2>"$work/asked.err"
status=$?
[ $status = 0 ] || complain "a run without -X ended with status $status" "$work/asked.err"
[ "$(grep -c -x -F "$message" "$work/asked.err")" = 1 ] ||
    complain "a run without -X did not say once that there is no X window" "$work/asked.err"
grep -q 'Unable to open X Window' "$work/asked.err" &&
    complain "a run without -X tried to open a display" "$work/asked.err"
"$alu" -X </dev/null >/dev/null 2>"$work/x.err"
grep -q 'no X window' "$work/x.err" && complain "a run with -X spoke of the missing window" "$work/x.err"
diff <(grep -v -x -F "$message" "$work/asked.err") "$work/x.err" >"$work/diff" ||
    complain "a run without -X did not run as with -X" "$work/diff"

[ $fail = 0 ] && echo "the build needs nothing of X11"
exit $fail
