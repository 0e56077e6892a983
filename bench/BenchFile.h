// BenchFile -- a netlist in the .bench format, combinational or with D
// flip-flops on one implicit clock, read into plain tables and its gates put
// in topological order by logic level.
// Owns nothing outside its tables. Used by the benchmark loader macro
// (BenchNetlist) and by the tools of bench/tools/; needs no simulator unit.
#ifndef TESSAREL_BENCHFILE_H
#define TESSAREL_BENCHFILE_H

#include <string>
#include <vector>

// The gate kinds of the format. Buf copies its one input; Not inverts it.
enum class BenchGateKind { And, Nand, Or, Nor, Xor, Xnor, Not, Buf };

// The kind's name as the format writes it ("and", "nand", ..., "buf").
const char* benchGateKindName(BenchGateKind kind);

// One gate: "output = kind(inputs...)".
struct BenchGate {
    BenchGateKind kind;
    int output;               // net number of the output
    std::vector<int> inputs;  // net numbers, in the order written; at least one
    int level;                // 1 + the highest level of its inputs; primary inputs and
                              // flip-flop outputs are level 0
    int line;                 // line of the file that defines it
};

// One D flip-flop: "output = DFF(input)". All flip-flops of a netlist share
// one implicit clock and take their input on its rise.
struct BenchFlipFlop {
    int output;  // net number of Q
    int input;   // net number of D
    int line;    // line of the file that defines it
};

// A whole netlist. Net numbers index netNames.
struct BenchFile {
    std::string name;                      // file name without directory and extension ("c432")
    std::vector<std::string> netNames;     // one per net, in order of first appearance
    std::vector<int> inputs;               // primary inputs: net numbers in INPUT-line order
    std::vector<int> outputs;              // primary outputs: net numbers in OUTPUT-line order
    std::vector<BenchGate> gates;          // by level, then in file order: a topological order
    std::vector<BenchFlipFlop> flipFlops;  // in file order; empty for a combinational netlist
    std::vector<int> gatesInLevel;         // [L]: how many gates have level L; [0] is 0
    int depth = 0;                         // highest gate level; 0 when there are no gates
};

// Reads the netlist at path into netlist. Format: INPUT(x), OUTPUT(y),
// g = kind(a, b, ...) and q = DFF(d) lines, kinds and keywords in any letter
// case, "#" starting a comment. Returns false with a one-line message
// "path:line: what" in error when the file cannot be read, a line does not
// parse, a kind is unknown, not, buf or dff has other than one input, a net
// is driven twice or never, a primary input or output is listed twice, or
// the gates form a loop that no flip-flop breaks.
bool readBenchFile(const std::string& path, BenchFile& netlist, std::string& error);

#endif
