#!/usr/bin/env bash
# run-bench.sh -- the benchmark: Tessarel and Icarus Verilog side by side on
# the ISCAS-85 netlists c432, c6288 and c7552 and the ISCAS-89 netlists s5378,
# s9234 and s38417 (what `make bench` runs). See bench/README.md.
#
# usage: bench/run-bench.sh [--circuit NAME]... [--runs N] [--vectors K] [--build DIR]
#   --circuit NAME  only this circuit (repeatable); default the six above
#   --runs N        N runs of each simulator; default 5, or 3 for a simulator
#                   whose first run took over 30 s of CPU time
#   --vectors K     apply only the first K vectors of each circuit (of 20000,
#                   or 5000 for s5378, s9234 and s38417)
#   --build DIR     the CMake build directory; default build
#
# Each run is timed as the CPU time (user + system) of the whole process,
# with its wall time beside it and the other load before it (the cores that
# other processes kept busy in the second before); above 0.5 brings the
# warning "figures taken under load". Tessarel
# also runs once per circuit under callgrind on a short run of fixed length,
# for its instructions per applied event, which no load changes.
#
# Every output file is compared byte for byte with the reference evaluator's
# and, for all the workload's vectors, with the workload's checksums; any
# difference stops the script with exit status 1. A full run writes the table
# to bench/RESULTS.md; any other run writes it to DIR/bench/work/RESULTS.md.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage() { sed -n '5,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }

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
[ ${#circuits[@]} -eq 0 ] && circuits=(c432 c6288 c7552 s5378 s9234 s38417) || full=0
[ -z "$runs" ] && [ "$count" = 20000 ] || full=0
for c in "${circuits[@]}"; do
    [ -f "$root/bench/netlists/$c.bench" ] || fail "no netlist bench/netlists/$c.bench"
done

# The workload's number of vectors for circuit C (cycles, for a netlist with
# flip-flops), and the number this run applies.
workload_vectors() {  # C
    case $1 in
    s5378 | s9234 | s38417) echo 5000 ;;
    *) echo 20000 ;;
    esac
}
vectors_of() {  # C
    local all
    all=$(workload_vectors "$1")
    echo $((count < all ? count : all))
}

# =============================================================================
# 1. TOOLS: Icarus Verilog and valgrind (installed when missing), the programs of bench/

missing=()
command -v iverilog >/dev/null 2>&1 && command -v vvp >/dev/null 2>&1 || missing+=(iverilog)
command -v valgrind >/dev/null 2>&1 || missing+=(valgrind)
if [ ${#missing[@]} -gt 0 ]; then
    say "Installing ${missing[*]}"
    if [ "$(id -u)" = 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        fail "${missing[*]} missing and this is not root; install Debian's ${missing[*]} and run again"
    fi
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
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

# Compares a simulator's output with the settled outputs (of each cycle, for
# a netlist with flip-flops); stops at the first difference. VECTORS is the
# number of vectors the run applied.
check_output() {  # LABEL OUTPUT SETTLED VECTORS
    if ! cmp -s "$2" "$3"; then
        local line
        line=$(cmp "$2" "$3" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p') || true
        say "expected (reference evaluator), line ${line:-?}: $(sed -n "${line:-1}p" "$3")"
        say "got:                           $(sed -n "${line:-1}p" "$2")"
        fail "$1: the output differs from the reference evaluator's"
    fi
    if [ "$4" = "$(workload_vectors "$c")" ]; then
        local want
        want=$(expected_sum "$c.settled")
        [ -z "$want" ] || [ "$(sum_of "$2")" = "$want" ] ||
            fail "$1: the output does not have the workload's checksum"
    fi
}

for c in "${circuits[@]}"; do
    netlist=$root/bench/netlists/$c.bench
    k=$(vectors_of "$c")
    "$bin/bench-vectors" "$netlist" "$(workload_vectors "$c")" >"$work/$c.vectors"
    "$bin/bench-reference" "$netlist" "$work/$c.vectors" >"$work/$c.settled"
    for f in "$c.vectors" "$c.settled"; do
        want=$(expected_sum "$f")
        [ -z "$want" ] || [ "$(sum_of "$work/$f")" = "$want" ] ||
            fail "$f: its sha256 is not the workload's $want"
    done
    head -n "$k" "$work/$c.vectors" >"$work/$c.$k.vectors"
    head -n "$k" "$work/$c.settled" >"$work/$c.$k.settled"
    "$bin/bench-to-verilog" "$netlist" >"$work/$c.v"
    iverilog -o "$work/$c.$k.vvp" -P"bench_tb.VECTORS=$k" "$work/$c.v"
done
say "Vectors and settled outputs match the workload's checksums."

# =============================================================================
# 3. RUNS: the two simulators alternate, so both meet the same machine load

# The cores that other processes keep busy, from /proc/stat over the second
# before a run, while the benchmark itself waits. (The load average would
# count the benchmark's own runs: back to back, they hold it near 1 on a
# machine that is otherwise idle.)
cpu_ticks() { awk '/^cpu / { print $2 + $3 + $4 + $7 + $8 + $9, $5 + $6 }' /proc/stat; }
other_load() {
    local before after
    before=$(cpu_ticks)
    sleep 1
    after=$(cpu_ticks)
    awk -v a="$before" -v b="$after" -v n="$(nproc)" 'BEGIN {
        split(a, x, " "); split(b, y, " ")
        busy = y[1] - x[1]; all = busy + y[2] - x[2]
        printf "%.2f", (all > 0 ? n * busy / all : 0) }'
}
above_half() { awk -v l="$1" 'BEGIN { exit !(l > 0.5) }'; }
runs_taken=0
runs_under_load=0

# One timed run of COMMAND...: its CPU and wall time, peak memory and the
# load before it, in the variables cpu, wall, user, system, kib and load.
measured_run() {  # LABEL COMMAND...
    local label=$1 status=0
    shift
    load=$(other_load)
    runs_taken=$((runs_taken + 1))
    if above_half "$load"; then
        runs_under_load=$((runs_under_load + 1))
        say "WARNING: other load $load before $label (above 0.5): figures taken under load"
    fi
    "$bin/bench-measure" "$work/measure" "$@" </dev/null >"$work/stdout" 2>"$work/stderr" ||
        status=$?
    [ "$status" = 0 ] || { cat "$work/stderr" >&2; fail "$label ended with status $status"; }
    read -r wall user system kib _ <"$work/measure"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.6f", u + s }')
}

report_run() {  # LABEL
    say "$(printf '%-38s CPU %8.3f s (user %.3f, system %.3f), wall %8.3f s, other load %s' \
        "$1:" "$cpu" "$user" "$system" "$wall" "$load")"
}

# One timed run; appends "cpu wall peak-KiB events load" to RESULTS_FILE.
run_tessarel() {  # RESULTS_FILE RUN
    local out=$work/$c.tessarel.out label="$c Tessarel run $2" k
    k=$(vectors_of "$c")
    TESSAREL_BENCH_NETLIST="$root/bench/netlists/$c.bench" \
        TESSAREL_BENCH_VECTORS="$work/$c.$k.vectors" TESSAREL_BENCH_OUTPUT="$out" \
        measured_run "$label" "$bin/bench-circuit" -X
    check_output "$label" "$out" "$work/$c.$k.settled" "$k"
    local events
    events=$(sed -n 's/^Events applied: \([0-9]*\)$/\1/p' "$work/stderr")
    [ -n "$events" ] || fail "$label did not report its events"
    echo "$cpu $wall $kib $events $load" >>"$1"
    report_run "$label"
}

run_icarus() {  # RESULTS_FILE RUN
    local out=$work/$c.icarus.out label="$c $icarus run $2" k
    k=$(vectors_of "$c")
    measured_run "$label" vvp -n "$work/$c.$k.vvp" \
        "+vectors=$work/$c.$k.vectors" "+outputs=$out"
    check_output "$label" "$out" "$work/$c.$k.settled" "$k"
    echo "$cpu $wall $kib - $load" >>"$1"
    report_run "$label"
}

over30() { awk -v s="$1" 'BEGIN { exit !(s > 30) }'; }

# THE EMPTY RUN: each simulator once on c17 (6 gates) for one vector, whose
# peak memory is what a process takes before any circuit of size; a
# circuit's peak above it, over its gates and flip-flops, is its memory per
# gate.
empty=$root/bench/netlists/c17.bench
"$bin/bench-vectors" "$empty" 1 >"$work/empty.vectors"
"$bin/bench-reference" "$empty" "$work/empty.vectors" >"$work/empty.settled"
"$bin/bench-to-verilog" "$empty" >"$work/empty.v"
iverilog -o "$work/empty.vvp" -Pbench_tb.VECTORS=1 "$work/empty.v"
TESSAREL_BENCH_NETLIST="$empty" TESSAREL_BENCH_VECTORS="$work/empty.vectors" \
    TESSAREL_BENCH_OUTPUT="$work/empty.tessarel.out" \
    measured_run "the empty run of Tessarel" "$bin/bench-circuit" -X
check_output "the empty run of Tessarel" "$work/empty.tessarel.out" "$work/empty.settled" 1
empty_tessarel=$kib
measured_run "the empty run of $icarus" vvp -n "$work/empty.vvp" \
    "+vectors=$work/empty.vectors" "+outputs=$work/empty.icarus.out"
check_output "the empty run of $icarus" "$work/empty.icarus.out" "$work/empty.settled" 1
empty_icarus=$kib
say "Empty runs (c17, one vector): peak memory $empty_tessarel KiB (Tessarel), $empty_icarus KiB ($icarus)."

# The gates and flip-flops of circuit C: its lines "net = kind(...)".
gates_of() { sed 's/#.*//' "$root/bench/netlists/$1.bench" | grep -c '='; }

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
# 4. INSTRUCTIONS PER APPLIED EVENT: Tessarel under callgrind, once per
#    circuit, on the first vectors of the workload (as many as keep the run
#    short); the count does not depend on the machine's load

short_run() {  # CIRCUIT: the vectors of its callgrind run
    case $1 in
    c6288) echo 100 ;;
    c7552) echo 300 ;;
    s5378 | s9234) echo 1000 ;;
    s38417) echo 200 ;;
    *) echo 2000 ;;
    esac
}

for c in "${circuits[@]}"; do
    k=$(short_run "$c")
    head -n "$k" "$work/$c.vectors" >"$work/$c.short.vectors"
    head -n "$k" "$work/$c.settled" >"$work/$c.short.settled"
    status=0
    env TESSAREL_BENCH_NETLIST="$root/bench/netlists/$c.bench" \
        TESSAREL_BENCH_VECTORS="$work/$c.short.vectors" \
        TESSAREL_BENCH_OUTPUT="$work/$c.short.out" \
        valgrind --tool=callgrind --callgrind-out-file="$work/$c.callgrind" \
        "$bin/bench-circuit" -X </dev/null >"$work/stdout" 2>"$work/stderr" || status=$?
    [ "$status" = 0 ] ||
        { cat "$work/stderr" >&2; fail "$c under callgrind ended with status $status"; }
    check_output "$c under callgrind" "$work/$c.short.out" "$work/$c.short.settled" "$k"
    events=$(sed -n 's/^Events applied: \([0-9]*\)$/\1/p' "$work/stderr")
    instructions=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$work/stderr")
    [ -n "$events" ] && [ -n "$instructions" ] ||
        fail "$c under callgrind did not report its events and instructions"
    echo "$k $events $instructions" >"$work/$c.instructions"
    say "$(printf '%-38s %s instructions for %s events applied: %.1f per event' \
        "$c, $k vectors, callgrind:" "$instructions" "$events" \
        "$(awk -v i="$instructions" -v e="$events" 'BEGIN { print i / e }')")"
done

# =============================================================================
# 5. THE TABLES

# group(12345678) = "12,345,678"; secs(x): x seconds to 3 decimals under
# 10 s, to 2 above.
group_awk='function group(x,   s, tail) {
    s = sprintf("%.0f", x); tail = ""
    while (length(s) > 3) {
        tail = "," substr(s, length(s) - 2) tail
        s = substr(s, 1, length(s) - 3)
    }
    return s tail
}
function secs(x) { return sprintf(x < 10 ? "%.3f" : "%.2f", x) }'

# One row from a runs file of K vectors: CPU seconds median (min-max), peak
# MiB, the peak above EMPTY KiB per gate of GATES, wall median, vectors and
# events applied per CPU second, other loads. Prints the median CPU seconds
# and the peak KiB first, for the ratios.
summarise() {  # RUNS_FILE K EMPTY GATES
    local wall_median
    wall_median=$(sort -g -k2,2 "$1" | awk '{ w[NR] = $2 }
        END { print NR % 2 ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2 }')
    sort -g -k1,1 "$1" | awk -v k="$2" -v empty="$3" -v gates="$4" -v wall="$wall_median" \
        "$group_awk"'
        { t[NR] = $1; if ($3 > peak) peak = $3; events = $4
          if (NR == 1 || $5 < low) low = $5; if (NR == 1 || $5 > high) high = $5 }
        END {
            median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
            printf "%s|%s|%s s (%s–%s)|%.1f MiB|%s B|%s s|%s|%s|%s\n", median, peak,
                secs(median), secs(t[1]), secs(t[NR]), peak / 1024,
                group((peak - empty) * 1024 / gates), secs(wall), group(k / median),
                events == "-" ? "—" : sprintf("%.1f M", events / median / 1e6),
                low == high ? low : low "–" high
        }'
}

table=$work/table.md
{
    echo -n "| circuit | vectors | simulator | CPU time: median (min–max) | peak memory"
    echo -n " | per gate above the empty run | wall time: median | vectors/CPU s"
    echo " | events applied/CPU s | other load | Icarus/Tessarel CPU time | Icarus/Tessarel peak memory |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
    for c in "${circuits[@]}"; do
        k=$(vectors_of "$c")
        g=$(gates_of "$c")
        IFS='|' read -r t_median t_peak t_rest \
            <<<"$(summarise "$work/$c.tessarel.runs" "$k" "$empty_tessarel" "$g")"
        IFS='|' read -r i_median i_peak i_rest \
            <<<"$(summarise "$work/$c.icarus.runs" "$k" "$empty_icarus" "$g")"
        ratio=$(awk -v t="$t_median" -v i="$i_median" 'BEGIN { printf "%.2f×", i / t }')
        memory=$(awk -v t="$t_peak" -v i="$i_peak" 'BEGIN { printf "%.2f×", i / t }')
        k=$(awk -v k="$k" "$group_awk"' BEGIN { print group(k) }')
        echo "| $c | $k | Tessarel | ${t_rest//|/ | } | $ratio | $memory |"
        echo "| $c | $k | $icarus | ${i_rest//|/ | } | | |"
    done
    echo
    echo "| circuit | callgrind run | events applied | instructions | instructions per applied event |"
    echo "|---|---|---|---|---|"
    for c in "${circuits[@]}"; do
        read -r k events instructions <"$work/$c.instructions"
        awk -v c="$c" -v k="$k" -v e="$events" -v i="$instructions" "$group_awk"'
            BEGIN { printf "| %s | %s vectors | %s | %s | %.1f |\n", c, group(k), group(e),
                    group(i), i / e }'
    done
} >"$table"

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
{
    echo "# Benchmark results"
    echo
    echo "\`make bench\` on $(date -u +%Y-%m-%d): ${cpu_model:-unknown processor}, $(nproc) cores."
    times="5 times (3 when its first run took over 30 s of CPU time)"
    [ -z "$runs" ] || times="$runs times"
    [ "$runs" != 1 ] || times="once"
    checks="the reference evaluator's"
    [ "$count" != 20000 ] || checks="$checks and the workload's checksums"
    echo "The ISCAS-85 circuits (c…) settle once per vector; the ISCAS-89 circuits"
    echo "(s…) take one clock cycle per vector, every flip-flop holding 0 before the first."
    echo "Each simulator ran $times,"
    echo "taking turns with the other. A run's time is the CPU time (user + system)"
    echo "of the whole process, with its peak resident memory and its wall time beside"
    echo "it; the ratios are of the median CPU times and of the highest peak memory."
    echo "The memory per gate is the peak above the simulator's empty run (c17, one"
    echo "vector: $empty_tessarel KiB for Tessarel, $empty_icarus KiB for $icarus) over the gates"
    echo "and flip-flops of the netlist."
    echo "The other load is the number of cores that other processes"
    echo "kept busy in the second before each run. The instructions per applied event"
    echo "come from one run of Tessarel under callgrind on the first vectors, which"
    echo "no load changes."
    echo "Every output file matched $checks."
    if [ "$runs_under_load" -gt 0 ]; then
        echo
        echo "**Figures taken under load**: the other load was above 0.5 before"
        echo "$runs_under_load of the $runs_taken timed runs."
    fi
    echo
    cat "$table"
} >"$work/RESULTS.md"

cat "$table"
if [ "$runs_under_load" -gt 0 ]; then
    say "WARNING: figures taken under load (other load above 0.5 before $runs_under_load of $runs_taken runs)"
fi
if [ "$full" = 1 ]; then
    cp "$work/RESULTS.md" "$root/bench/RESULTS.md"
    say "Written to bench/RESULTS.md."
else
    say "Written to $work/RESULTS.md (a partial run leaves bench/RESULTS.md as it is)."
fi
