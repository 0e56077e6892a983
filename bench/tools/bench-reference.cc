// bench-reference -- the settled outputs of a netlist for every input vector,
// by direct evaluation, gate by gate in topological order (no time, no events).
// usage: bench-reference NETLIST VECTORS
// Writes one line per vector on standard output, one 0/1 per primary output
// in the order of the OUTPUT lines: the file every simulator must reproduce.
//
// A netlist with flip-flops is taken one clock cycle per vector: every
// flip-flop holds 0 before the first; in cycle k the gates are evaluated
// with vector k and the flip-flops' present levels, every flip-flop then
// takes its D input (the clock's rise), the gates are evaluated again, and
// the outputs are written.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BenchFile.h"

// The gate's output from its input levels (each 0 or 1).
//   and  1 when every input is 1        nand  not and
//   or   1 when any input is 1          nor   not or
//   xor  1 when an odd number are 1     xnor  not xor
//   not  not input 0                    buf   input 0
static unsigned char evaluateGate(const BenchGate& gate, const std::vector<unsigned char>& net) {
    unsigned all = 1, any = 0, parity = 0;
    for (int n : gate.inputs) {
        all &= net[n];
        any |= net[n];
        parity ^= net[n];
    }
    switch (gate.kind) {
    case BenchGateKind::And: return all;
    case BenchGateKind::Nand: return !all;
    case BenchGateKind::Or: return any;
    case BenchGateKind::Nor: return !any;
    case BenchGateKind::Xor: return parity;
    case BenchGateKind::Xnor: return !parity;
    case BenchGateKind::Not: return !net[gate.inputs[0]];
    case BenchGateKind::Buf: return net[gate.inputs[0]];
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench-reference NETLIST VECTORS" << std::endl;
        return 2;
    }
    BenchFile netlist;
    std::string error;
    if (!readBenchFile(argv[1], netlist, error)) {
        std::cerr << "bench-reference: " << error << std::endl;
        return 1;
    }
    std::ifstream vectors(argv[2]);
    if (!vectors) {
        std::cerr << "bench-reference: " << argv[2] << ": cannot be read" << std::endl;
        return 1;
    }

    const size_t n = netlist.inputs.size(), m = netlist.outputs.size();
    std::vector<unsigned char> net(netlist.netNames.size(), 0);  // flip-flops at 0
    std::vector<unsigned char> taken(netlist.flipFlops.size());
    std::string text, line(m + 1, '\n');
    for (long k = 1; std::getline(vectors, text); k++) {
        if (text.size() != n || text.find_first_not_of("01") != std::string::npos) {
            std::cerr << "bench-reference: " << argv[2] << ":" << k << ": expected " << n
                      << " characters 0 or 1" << std::endl;
            return 1;
        }
        for (size_t i = 0; i < n; i++) net[netlist.inputs[i]] = text[i] == '1';
        for (const BenchGate& gate : netlist.gates) net[gate.output] = evaluateGate(gate, net);
        if (!netlist.flipFlops.empty()) {
            // the clock rises: every flip-flop takes its D level at once
            for (size_t f = 0; f < taken.size(); f++) taken[f] = net[netlist.flipFlops[f].input];
            for (size_t f = 0; f < taken.size(); f++) net[netlist.flipFlops[f].output] = taken[f];
            for (const BenchGate& gate : netlist.gates) net[gate.output] = evaluateGate(gate, net);
        }
        for (size_t j = 0; j < m; j++) line[j] = net[netlist.outputs[j]] ? '1' : '0';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
