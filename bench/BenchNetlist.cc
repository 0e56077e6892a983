// BenchNetlist -- placing a .bench netlist's gates, one level per column.

#include "BenchNetlist.h"

#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ssiPh1.h"

BenchFile loadBenchFile(const char* path) {
    BenchFile netlist;
    std::string error;
    if (!readBenchFile(path, netlist, error)) {
        std::cerr << "ERROR -- netlist " << error << std::endl;
        std::exit(1);
    }
    return netlist;
}

// The bundle of the given wires, element k = wires[k]. Bundles cannot be
// assigned, so each step builds a new one; the first wire starts it alone
// (a gate's bundle carries no name that anything reads).
static Signal bundleOf(const std::vector<const Signal*>& wires) {
    if (wires.empty()) return Signal(0, "UnNamed");
    std::unique_ptr<Signal> bundle(new Signal(*wires[0]));
    // (a, b) puts b lowest: each new wire goes on top of those before it.
    for (size_t k = 1; k < wires.size(); k++) bundle.reset(new Signal((*wires[k], *bundle)));
    return *bundle;
}

Signal benchInputs(const BenchFile& netlist) {
    std::deque<Signal> wires;  // a deque never moves its elements
    std::vector<const Signal*> order;
    for (int n : netlist.inputs) {
        wires.emplace_back(1, netlist.netNames[n].c_str());
        order.push_back(&wires.back());
    }
    return bundleOf(order);
}

// =============================================================================
// Layout: numbers into nested single-letter labels

// The digits of one coordinate, outermost first: radix[t] values at depth t.
// Up to 26 values fit one letter; beyond that the outer digit counts blocks
// of equal size, as few blocks as will do.
static std::vector<int> radixesFor(int count) {
    if (count <= 26) return {count < 1 ? 1 : count};
    const int blocks = (count + 25) / 26;
    const int size = (count + blocks - 1) / blocks;
    std::vector<int> r = radixesFor(blocks);
    r.push_back(size);
    return r;
}

// Pads the shorter list of radixes at the outside, so both have one digit per depth.
static void padToSameDepth(std::vector<int>& a, std::vector<int>& b) {
    while (a.size() < b.size()) a.insert(a.begin(), 1);
    while (b.size() < a.size()) b.insert(b.begin(), 1);
}

// The designation of (row, column) inside sd: one "rc" field per digit.
// Each level is built inside the one above it, never copied or assigned.
static SD nestedPlace(const SD& outer, const std::vector<int>& rowDigit,
                      const std::vector<int>& colDigit, size_t t, const char* label) {
    const char field[3] = {static_cast<char>('a' + rowDigit[t]),
                           static_cast<char>('a' + colDigit[t]), '\0'};
    if (t + 1 == rowDigit.size()) return SD(outer, field, label);
    return nestedPlace(SD(outer, field, nullptr), rowDigit, colDigit, t + 1, label);
}

static SD placeAt(const SD& sd, const std::vector<int>& rowRadix, const std::vector<int>& colRadix,
                  int row, int column, const char* label) {
    const size_t depth = rowRadix.size();
    std::vector<int> rowDigit(depth), colDigit(depth);
    for (size_t t = depth; t-- > 0;) {
        rowDigit[t] = row % rowRadix[t];
        row /= rowRadix[t];
        colDigit[t] = column % colRadix[t];
        column /= colRadix[t];
    }
    return nestedPlace(sd, rowDigit, colDigit, 0, label);
}

// =============================================================================
// The macro

static void placeGate(const SD& place, BenchGateKind kind, const Signal& in, const Signal& out) {
    switch (kind) {
    case BenchGateKind::And: And(place, in, out); break;
    case BenchGateKind::Nand: Nand(place, in, out); break;
    case BenchGateKind::Or: Or(place, in, out); break;
    case BenchGateKind::Nor: Nor(place, in, out); break;
    case BenchGateKind::Xor: Xor(place, in, out); break;
    case BenchGateKind::Xnor: Xnor(place, in, out); break;
    case BenchGateKind::Not: Not(place, in, out); break;
    case BenchGateKind::Buf: And(place, in, out); break;  // a one-input And passes its input on
    }
}

Signal BenchNetlist(const SD& sd, const BenchFile& netlist, const Signal& inputs,
                    const Signal& clock, const Signal& reset) {
    const bool sequential = !netlist.flipFlops.empty();
    if (sequential && (clock.length != 1 || reset.length != 1)) {
        std::cerr << "ERROR -- netlist " << netlist.name
                  << " has flip-flops: the macro needs one clock wire and one reset wire"
                  << std::endl;
        std::exit(1);
    }

    // 1. ONE WIRE PER NET: the primary inputs are given, the others are declared here
    std::deque<Signal> wires;
    std::vector<const Signal*> net(netlist.netNames.size(), nullptr);
    for (size_t k = 0; k < netlist.inputs.size(); k++) {
        wires.push_back(inputs[static_cast<int>(k)]);
        net[netlist.inputs[k]] = &wires.back();
    }
    for (const BenchFlipFlop& flipFlop : netlist.flipFlops) {
        wires.emplace_back(1, netlist.netNames[flipFlop.output].c_str());
        net[flipFlop.output] = &wires.back();
    }
    for (const BenchGate& gate : netlist.gates) {
        wires.emplace_back(1, netlist.netNames[gate.output].c_str());
        net[gate.output] = &wires.back();
    }
    std::vector<const Signal*> outputWires;
    for (int n : netlist.outputs) outputWires.push_back(net[n]);
    const Signal outputs = bundleOf(outputWires);

    // 2. THE BOX
    Module(sd, netlist.name.c_str(), sequential ? (inputs, clock, reset) : inputs, outputs);

    // 3. THE FLIP-FLOPS in column 0: inputs R, C, D, S (element 0 first)
    const int shift = sequential ? 1 : 0;  // the gates' columns start after theirs
    int rows = static_cast<int>(netlist.flipFlops.size());
    for (int count : netlist.gatesInLevel) rows = count > rows ? count : rows;
    std::vector<int> rowRadix = radixesFor(rows), colRadix = radixesFor(netlist.depth + shift);
    padToSameDepth(rowRadix, colRadix);
    std::set<std::pair<int, int>> taken;
    for (size_t k = 0; k < netlist.flipFlops.size(); k++) {
        const BenchFlipFlop& flipFlop = netlist.flipFlops[k];
        const int row = static_cast<int>(k);
        Dff(placeAt(sd, rowRadix, colRadix, row, 0, netlist.netNames[flipFlop.output].c_str()),
            (Zero, *net[flipFlop.input], clock, reset), *net[flipFlop.output]);
        taken.insert({row, 0});
    }

    // 4. THE GATES, column by level, row by order within the level
    int level = 0, row = 0;
    for (const BenchGate& gate : netlist.gates) {
        row = gate.level == level ? row + 1 : 0;
        level = gate.level;
        std::vector<const Signal*> in;
        for (int n : gate.inputs) in.push_back(net[n]);
        const int column = level - 1 + shift;
        const SD place =
            placeAt(sd, rowRadix, colRadix, row, column, netlist.netNames[gate.output].c_str());
        placeGate(place, gate.kind, bundleOf(in), *net[gate.output]);
        taken.insert({row, column});
    }

    // 5. NESTED GRIDS: a Space in the first and last cell of every block that
    // lacks a gate there, so each block's grid spans the full block
    if (rowRadix.size() > 1) {
        const int blockRows = rowRadix.back(), blockCols = colRadix.back();
        std::set<std::pair<int, int>> blocks;
        for (const auto& cell : taken)
            blocks.insert({cell.first / blockRows, cell.second / blockCols});
        for (const auto& block : blocks) {
            const int top = block.first * blockRows, left = block.second * blockCols;
            for (const auto& corner : {std::make_pair(top, left),
                                       std::make_pair(top + blockRows - 1, left + blockCols - 1)})
                if (!taken.count(corner))
                    Space(placeAt(sd, rowRadix, colRadix, corner.first, corner.second, nullptr));
        }
    }
    return outputs;
}
