#!/usr/bin/env bash
# run-bench.sh -- the ISCAS-85 benchmark: Tessarel and Icarus Verilog side by
# side on c432, c6288 and c7552 (what `make bench` runs). See bench/README.md.
#
# usage: bench/run-bench.sh [--circuit NAME]... [--runs N] [--vectors K] [--build DIR]
#   --circuit NAME  only this circuit (repeatable); default c432 c6288 c7552
#   --runs N        N runs of each simulator; default 5, or 3 for a simulator
#                   whose first run took over 30 s
#   --vectors K     apply only the first K of the 20000 vectors
#   --build DIR     the CMake build directory; default build
#
# Every output file is compared byte for byte with the reference evaluator's
# and, for the full 20000 vectors, with the workload's checksums; any
# difference stops the script with exit status 1. A full run writes the table
# to bench/RESULTS.md; any other run writes it to DIR/bench/work/RESULTS.md.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage() { sed -n '4,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }

circuits=()
runs=""
count=20000
build=$root/build
while [ $# -gt 0 ]; do
    case "$1" in
    --circuit) [ $# -ge 2 ] || usage; circuits+=("$2"); shift 2 ;;
    --runs) [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || usage; runs=$2; shift 2 ;;
    --vectors) [ $# -ge 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] && [ "$2" -le 20000 ] || usage
               count=$2; shift 2 ;;
    --build) [ $# -ge 2 ] || usage; build=$(mkdir -p "$2" && cd "$2" && pwd); shift 2 ;;
    *) usage ;;
    esac
done
say() { echo "$*" >&2; }
fail() { say "FAIL: $*"; exit 1; }

full=1
[ ${#circuits[@]} -eq 0 ] && circuits=(c432 c6288 c7552) || full=0
[ -z "$runs" ] && [ "$count" = 20000 ] || full=0
for c in "${circuits[@]}"; do
    [ -f "$root/bench/netlists/$c.bench" ] || fail "no netlist bench/netlists/$c.bench"
done

# =============================================================================
# 1. TOOLS: Icarus Verilog (installed when missing), the programs of bench/

if ! command -v iverilog >/dev/null 2>&1 || ! command -v vvp >/dev/null 2>&1; then
    say "Installing iverilog"
    if [ "$(id -u)" = 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        fail "iverilog is missing and this is not root; install Debian's iverilog and run again"
    fi
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq iverilog >/dev/null
fi
icarus_version=$(iverilog -V 2>&1 | sed -n '1s/^Icarus Verilog version \([0-9.]*\).*/\1/p')
icarus="Icarus Verilog ${icarus_version:-?}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
[[ $(cmake --build "$build" --target help) == *bench-circuit* ]] ||
    fail "the build has no bench targets: CMakeLists.txt must add_subdirectory(bench)"
cmake --build "$build" -j 2 --target bench-circuit bench-vectors bench-reference \
    bench-to-verilog bench-measure >/dev/null
bin=$build/bench
work=$bin/work
mkdir -p "$work"

# =============================================================================
# 2. FILES: vectors, settled outputs, the Verilog model, each checked

# The workload's checksum of FILE (c432.vectors, c432.settled, ...), if it has one.
expected_sum() { awk -v f="$1" '$2 == f { print $1 }' "$root/bench/expected.sha256"; }
sum_of() { sha256sum "$1" | cut -d' ' -f1; }

# Compares a simulator's output with the settled outputs; stops at the first difference.
check_output() {  # LABEL OUTPUT SETTLED
    if ! cmp -s "$2" "$3"; then
        local line
        line=$(cmp "$2" "$3" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p') || true
        say "expected (reference evaluator), line ${line:-?}: $(sed -n "${line:-1}p" "$3")"
        say "got:                           $(sed -n "${line:-1}p" "$2")"
        fail "$1: the output differs from the reference evaluator's"
    fi
    if [ "$count" = 20000 ]; then
        local want
        want=$(expected_sum "$c.settled")
        [ -z "$want" ] || [ "$(sum_of "$2")" = "$want" ] ||
            fail "$1: the output does not have the workload's checksum"
    fi
}

for c in "${circuits[@]}"; do
    netlist=$root/bench/netlists/$c.bench
    "$bin/bench-vectors" "$netlist" 20000 >"$work/$c.vectors"
    "$bin/bench-reference" "$netlist" "$work/$c.vectors" >"$work/$c.settled"
    for f in "$c.vectors" "$c.settled"; do
        want=$(expected_sum "$f")
        [ -z "$want" ] || [ "$(sum_of "$work/$f")" = "$want" ] ||
            fail "$f: its sha256 is not the workload's $want"
    done
    head -n "$count" "$work/$c.vectors" >"$work/$c.$count.vectors"
    head -n "$count" "$work/$c.settled" >"$work/$c.$count.settled"
    "$bin/bench-to-verilog" "$netlist" >"$work/$c.v"
    iverilog -o "$work/$c.$count.vvp" -P"bench_tb.VECTORS=$count" "$work/$c.v"
done
say "Vectors and settled outputs match the workload's checksums."

# =============================================================================
# 3. RUNS: the two simulators alternate, so both meet the same machine load

# One timed run; appends "seconds peak-KiB events" to RESULTS_FILE.
run_tessarel() {  # RESULTS_FILE RUN
    local out=$work/$c.tessarel.out
    local status=0
    env TESSAREL_BENCH_NETLIST="$root/bench/netlists/$c.bench" \
        TESSAREL_BENCH_VECTORS="$work/$c.$count.vectors" TESSAREL_BENCH_OUTPUT="$out" \
        "$bin/bench-measure" "$work/measure" "$bin/bench-circuit" -X \
        </dev/null >"$work/stdout" 2>"$work/stderr" || status=$?
    [ "$status" = 0 ] ||
        { cat "$work/stderr" >&2; fail "$c Tessarel run $2 ended with status $status"; }
    check_output "$c Tessarel run $2" "$out" "$work/$c.$count.settled"
    local events
    events=$(sed -n 's/^Events applied: \([0-9]*\)$/\1/p' "$work/stderr")
    [ -n "$events" ] || fail "$c Tessarel run $2 did not report its events"
    read -r seconds kib _ <"$work/measure"
    echo "$seconds $kib $events" >>"$1"
    say "$(printf '%-6s %-22s run %d: %8.2f s' "$c" Tessarel "$2" "$seconds")"
}

run_icarus() {  # RESULTS_FILE RUN
    local out=$work/$c.icarus.out
    local status=0
    "$bin/bench-measure" "$work/measure" vvp -n "$work/$c.$count.vvp" \
        "+vectors=$work/$c.$count.vectors" "+outputs=$out" \
        </dev/null >"$work/stdout" 2>"$work/stderr" || status=$?
    [ "$status" = 0 ] ||
        { cat "$work/stderr" >&2; fail "$c $icarus run $2 ended with status $status"; }
    check_output "$c $icarus run $2" "$out" "$work/$c.$count.settled"
    read -r seconds kib _ <"$work/measure"
    echo "$seconds $kib -" >>"$1"
    say "$(printf '%-6s %-22s run %d: %8.2f s' "$c" "$icarus" "$2" "$seconds")"
}

over30() { awk -v s="$1" 'BEGIN { exit !(s > 30) }'; }

for c in "${circuits[@]}"; do
    : >"$work/$c.tessarel.runs"
    : >"$work/$c.icarus.runs"
    n_t=${runs:-5} n_i=${runs:-5}
    for ((i = 1; i <= n_t || i <= n_i; i++)); do
        [ "$i" -gt "$n_t" ] || run_tessarel "$work/$c.tessarel.runs" "$i"
        [ "$i" -gt "$n_i" ] || run_icarus "$work/$c.icarus.runs" "$i"
        if [ "$i" = 1 ] && [ -z "$runs" ]; then
            over30 "$(cut -d' ' -f1 "$work/$c.tessarel.runs")" && n_t=3
            over30 "$(cut -d' ' -f1 "$work/$c.icarus.runs")" && n_i=3
        fi
    done
done

# =============================================================================
# 4. THE TABLE

# One row from a runs file: median (min-max) seconds, vectors/s, events/s, peak MiB.
# Prints the median seconds first, for the ratio.
summarise() {  # RUNS_FILE
    sort -g -k1,1 "$1" | awk -v k="$count" '
        function group(x,   s, tail) {  # 12345678 -> 12,345,678
            s = sprintf("%.0f", x); tail = ""
            while (length(s) > 3) {
                tail = "," substr(s, length(s) - 2) tail
                s = substr(s, 1, length(s) - 3)
            }
            return s tail
        }
        { t[NR] = $1; if ($2 > peak) peak = $2; events = $3 }
        END {
            median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
            printf "%s|%.2f s (%.2f–%.2f)|%s|%s|%.1f MiB\n", median, median, t[1], t[NR],
                group(k / median), events == "-" ? "—" : sprintf("%.1f M", events / median / 1e6),
                peak / 1024
        }'
}

table=$work/table.md
{
    echo -n "| circuit | simulator | run time: median (min–max) | vectors/s | events applied/s"
    echo " | peak memory | Tessarel/Icarus |"
    echo "|---|---|---|---|---|---|---|"
    for c in "${circuits[@]}"; do
        IFS='|' read -r t_median t_rest <<<"$(summarise "$work/$c.tessarel.runs")"
        IFS='|' read -r i_median i_rest <<<"$(summarise "$work/$c.icarus.runs")"
        ratio=$(awk -v t="$t_median" -v i="$i_median" 'BEGIN { printf "%.2f×", i / t }')
        echo "| $c | Tessarel | ${t_rest//|/ | } | $ratio |"
        echo "| $c | $icarus | ${i_rest//|/ | } | |"
    done
} >"$table"

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
{
    echo "# Benchmark results"
    echo
    echo "\`make bench\` on $(date -u +%Y-%m-%d): ${cpu:-unknown processor}, $(nproc) cores."
    times="5 times (3 when its first run took over 30 s)"
    [ -z "$runs" ] || times="$runs times"
    [ "$runs" != 1 ] || times="once"
    checks="the reference evaluator's"
    [ "$count" != 20000 ] || checks="$checks and the workload's checksums"
    echo "$count vectors per circuit. Each simulator ran $times,"
    echo "taking turns with the other; run times are of whole processes, wall clock."
    echo "Every output file matched $checks."
    echo
    cat "$table"
} >"$work/RESULTS.md"

cat "$table"
if [ "$full" = 1 ]; then
    cp "$work/RESULTS.md" "$root/bench/RESULTS.md"
    say "Written to bench/RESULTS.md."
else
    say "Written to $work/RESULTS.md (a partial run leaves bench/RESULTS.md as it is)."
fi
