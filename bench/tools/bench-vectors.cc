// bench-vectors -- the benchmark's input vectors for one netlist.
// usage: bench-vectors NETLIST COUNT
// Writes COUNT lines on standard output, one 0/1 per primary input in the
// order of the INPUT lines. The bits come from splitmix64 started afresh for
// every netlist, at state 85 for a combinational one (the ISCAS-85
// workload) and 89 for one with flip-flops (ISCAS-89): each vector draws
// ceil(inputs / 64) words, and input i is bit i mod 64 (bit 0 least
// significant) of word i / 64.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "BenchFile.h"

// splitmix64: one step of the generator (all arithmetic modulo 2^64).
static uint64_t nextWord(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench-vectors NETLIST COUNT" << std::endl;
        return 2;
    }
    BenchFile netlist;
    std::string error;
    if (!readBenchFile(argv[1], netlist, error)) {
        std::cerr << "bench-vectors: " << error << std::endl;
        return 1;
    }
    char* end = nullptr;
    const long count = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || count < 0) {
        std::cerr << "bench-vectors: COUNT must be a number of vectors, not " << argv[2]
                  << std::endl;
        return 2;
    }

    const size_t n = netlist.inputs.size();
    std::vector<uint64_t> words((n + 63) / 64);
    std::string line(n + 1, '\n');
    uint64_t state = netlist.flipFlops.empty() ? 85 : 89;
    for (long k = 0; k < count; k++) {
        for (uint64_t& w : words) w = nextWord(state);
        for (size_t i = 0; i < n; i++) line[i] = (words[i / 64] >> (i % 64)) & 1 ? '1' : '0';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
