// bench-circuit -- a .bench netlist driven by test vectors: the circuit that
// `make bench` times, and a way to watch a small netlist in the schematic.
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
// standard error. With -u 0 1 a probe watches each primary output.
//
// Layout: the vector source at 1a, the Stop at 2a, the netlist's box over
// 1b-2i, the probes (with -u 0 1) in 1j-2j. Inside the box the gates stand in
// one column per logic level (Control-m or Control-z opens it). To watch c17:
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

    Signal outputs = BenchNetlist(SD("1b-2i", 0), netlist, inputs);
    VectorSource(SD("1a", 0), inputs, outputs, finished, vectorPeriod, vectorPath, outputPath);
    Stop(SD("2a", 0), finished);
    if (userRunTimeFlag[0] == 1)
        for (size_t k = 0; k < netlist.outputs.size(); k++)
            Probe(SD("1j-2j", 0), outputs[static_cast<int>(k)],
                  netlist.netNames[netlist.outputs[k]], 0, nullptr);
}
