// bench-circuit -- a .bench netlist driven by test vectors: the circuit that
// `make bench` times, and a way to watch a small netlist in the schematic.
// A netlist with flip-flops (DFF lines) gets a clock and a reset.
//
// The files come from the environment:
//   TESSAREL_BENCH_NETLIST  the netlist (required), e.g. bench/netlists/c17.bench
//   TESSAREL_BENCH_VECTORS  the vectors (required): one line of 0/1 per
//                           vector, one character per INPUT line
//   TESSAREL_BENCH_OUTPUT   where the sampled outputs go (optional): one line
//                           per vector, one character per OUTPUT line
//
// Vector k is applied at time 4000 k and the outputs are sampled at
// 4000 k + 3999, well after the deepest netlist here has settled (124 levels
// of 10 time units). After the last vector the source drives `finished` ONE,
// the Stop ends the run, and the source writes "Events applied: N" on
// standard error. With -u 0 1 a probe watches each primary output (and the
// clock and the reset, when there are flip-flops).
//
// With flip-flops, vector k is cycle k: the clock rises (reaches ONE) at
// 4000 k + 2000 and every flip-flop takes its D input then, showing it on
// its output 17 later (the library's delay for a Dff); the clock falls at
// 4000 k + 3000. The reset is ONE from time 10 to 1009, which holds every
// flip-flop at ZERO before cycle 0; the clock is ZERO from time 10 until its
// first rise.
//
// Layout: the vector source at 1a, the Stop at 2a, the clock at 3a and the
// reset at 4a (with flip-flops), the netlist's box over 1b-2i (1b-4i with
// flip-flops), the probes (with -u 0 1) in 1j-2j (1j-4j). Inside the box the
// flip-flops stand in the first column and the gates in one column per logic
// level after them (Control-m or Control-z opens it). To watch c17:
//
//   build/bench/bench-vectors bench/netlists/c17.bench 20 > /tmp/c17.vectors
//   export TESSAREL_BENCH_NETLIST=bench/netlists/c17.bench TESSAREL_BENCH_VECTORS=/tmp/c17.vectors
//   build/bench/bench-circuit -u 0 1 -K 00000 -F 8
//
// (-K 00000 slows each step to 32 ms, -F 8 colours every connection tab.)

#include <cstdlib>
#include <iostream>

#include "BenchNetlist.h"
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "VectorSource.h"
#include "ssiPh1.h"

static const int vectorPeriod = 4000;

// The clock, in the terms of Clock: ZERO from time 10, it waits offset, and
// each of its changes reaches the wire 9 after it is due (XXX at 4), so the
// first rise lands at 10 + offset + 9 = 2000 and each period lasts
// period + 18 = 4000, of which the wire is ONE for duration + 9 = 1000.
static const int clockOffset = 1981;
static const int clockPeriod = 3982;
static const int clockDuration = 991;
// The reset: ONE from time 10, ZERO from resetTime + 9.
static const int resetTime = 1000;

static const char* requiredPath(const char* variable) {
    const char* path = std::getenv(variable);
    if (!path || !*path) {
        std::cerr << "ERROR -- bench-circuit needs the environment variable " << variable
                  << std::endl;
        std::exit(1);
    }
    return path;
}

void simnet() {
    const char* netlistPath = requiredPath("TESSAREL_BENCH_NETLIST");
    const char* vectorPath = requiredPath("TESSAREL_BENCH_VECTORS");
    const char* outputPath = std::getenv("TESSAREL_BENCH_OUTPUT");
    if (outputPath && !*outputPath) outputPath = nullptr;

    const BenchFile netlist = loadBenchFile(netlistPath);
    Signal inputs = benchInputs(netlist);
    Signal finished(1, "finished");

    const bool sequential = !netlist.flipFlops.empty();
    Signal clock(1, "clock"), reset(1, "reset");
    if (sequential) {
        Clock(SD("3a", 0), clock, clockDuration, clockOffset, clockPeriod, Zero);
        PowerOn(SD("4a", 0), reset, resetTime, One);
    }
    Signal outputs =
        BenchNetlist(SD(sequential ? "1b-4i" : "1b-2i", 0), netlist, inputs, clock, reset);
    VectorSource(SD("1a", 0), inputs, outputs, finished, vectorPeriod, vectorPath, outputPath);
    Stop(SD("2a", 0), finished);
    if (userRunTimeFlag[0] == 1) {
        const char* probeColumn = sequential ? "1j-4j" : "1j-2j";
        for (size_t k = 0; k < netlist.outputs.size(); k++)
            Probe(SD(probeColumn, 0), outputs[static_cast<int>(k)],
                  netlist.netNames[netlist.outputs[k]], 0, nullptr);
        if (sequential) {
            Probe(SD(probeColumn, 0), clock, "clock", 0, nullptr);
            Probe(SD(probeColumn, 0), reset, "reset", 0, nullptr);
        }
    }
}
