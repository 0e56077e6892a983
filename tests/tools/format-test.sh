#!/usr/bin/env bash
# The C++ sources of the library, its headers, the circuits and the benchmark
# are laid out as .clang-format says (make format applies it). The test
# programs keep their hand-laid tables of cases and are not checked.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root" || exit 1
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }
mapfile -t files < <(git ls-files 'include/*.h' 'src/*.h' 'src/*.cc' 'circuits/*.cc' \
    'bench/*.h' 'bench/*.cc' 'examples/*.h' 'examples/*.cc' 2>/dev/null ||
    find include src circuits bench examples -name '*.h' -o -name '*.cc' 2>/dev/null)
clang-format --dry-run -Werror "${files[@]}" 2>&1 | grep -m 20 'error:' && {
    echo "run 'make format' to lay these files out"; exit 1; }
echo "${#files[@]} files laid out as .clang-format says"
