#!/usr/bin/env bash
# scale-verilog.sh N -- bench-scale's generated circuit of N gates as
# structural Verilog on standard output, for Icarus Verilog's peak memory
# beside Tessarel's on the same circuit:
#   bench/scale/scale-verilog.sh 100000 >scale.v && iverilog -o scale.vvp scale.v
#   /usr/bin/time -f "%M KiB" vvp -n scale.vvp
# As in bench/scale/scale.cc: W = 1024 gates per layer, N / W layers; gate j
# of a layer is a two-input nand (#10) of gates j and (j * 7 + 3) mod W of
# the layer before; the first layer reads 16 clocks (clock k ZERO at the
# start, ONE after 5 + k, then period 50 + 2k with 20 + k of it ONE). The run
# ends at time 200, as bench-scale's does.
set -euo pipefail
[[ ${1:-} =~ ^[1-9][0-9]*$ ]] || { echo "usage: scale-verilog.sh N" >&2; exit 2; }
awk -v gates="$1" 'BEGIN {
    width = 1024; clocks = 16
    print "module scale;"
    for (k = 0; k < clocks; k++) {
        printf "  reg c%d = 1'\''b0;\n", k
        printf "  initial begin #%d; forever begin c%d = 1'\''b1; #%d c%d = 1'\''b0; #%d; end end\n",
            5 + k, k, 20 + k, k, 30 + k
    }
    # previous layer: names p[0..n-1]
    n = clocks
    for (k = 0; k < clocks; k++) prev[k] = "c" k
    for (g = 0; g < gates; g++) {
        j = g % width
        if (j == 0 && g > 0) { n = width; for (i = 0; i < width; i++) prev[i] = cur[i] }
        name = "g" g
        printf "  wire %s; nand #10 (%s, %s, %s);\n", name, name, prev[j % n], prev[(j * 7 + 3) % n]
        cur[j] = name
    }
    print "  initial #200 $finish;"
    print "endmodule"
}'
