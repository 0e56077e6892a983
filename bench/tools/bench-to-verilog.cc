// bench-to-verilog -- a .bench netlist as structural Verilog, with a testbench.
// usage: bench-to-verilog NETLIST > FILE.v
// The module (named after the netlist) has the primary inputs and then the
// primary outputs as ports, and one gate primitive with #10 per gate (buf as
// buf). An output that is also a primary input gets a port of its own, tied
// to the input by a continuous assignment. A netlist with flip-flops gets a
// clock port before the others, and each flip-flop is a reg that holds 0
// from the start and takes its D input 10 after each rise of the clock:
//   reg q = 1'b0;  always @(posedge clock) q <= #10 d;
// The testbench bench_tb reads the vectors with $readmemb, applies vector k
// at 4000 k (the clock rising at 4000 k + 2000 and falling at 4000 k + 4000),
// and writes the outputs sampled at 4000 k + 3999 as one line each:
//   iverilog -o FILE.vvp [-Pbench_tb.VECTORS=N] FILE.v
//   vvp -n FILE.vvp +vectors=VECTORS +outputs=OUTPUTS
// VECTORS (default 20000) is how many vectors the file holds and are applied.

#include <cctype>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BenchFile.h"

// The reserved words of Verilog (IEEE 1364-2005); a net named like one is escaped.
static const char* const reservedWords =
    " always and assign automatic begin buf bufif0 bufif1 case casex casez cell cmos config"
    " deassign default defparam design disable edge else end endcase endconfig endfunction"
    " endgenerate endmodule endprimitive endspecify endtable endtask event for force forever"
    " fork function generate genvar highz0 highz1 if ifnone incdir include initial inout input"
    " instance integer join large liblist library localparam macromodule medium module nand"
    " negedge nmos nor noshowcancelled not notif0 notif1 or output parameter pmos posedge"
    " primitive pull0 pull1 pulldown pullup pulsestyle_onevent pulsestyle_ondetect rcmos real"
    " realtime reg release repeat rnmos rpmos rtran rtranif0 rtranif1 scalared showcancelled"
    " signed small specify specparam strong0 strong1 supply0 supply1 table task time tran"
    " tranif0 tranif1 tri tri0 tri1 triand trior trireg unsigned use uwire vectored wait wand"
    " weak0 weak1 while wire wor xnor xor ";

// A net name as a Verilog identifier: as it is when it is a simple
// identifier and no reserved word, else escaped (a backslash, the name, a blank).
static std::string identifier(const std::string& name) {
    bool simple =
        !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
    for (char c : name)
        simple = simple && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$');
    if (simple && std::string(reservedWords).find(" " + name + " ") == std::string::npos)
        return name;
    return "\\" + name + " ";
}

// Writes the list, wrapped at about 100 columns.
static void writeList(std::ostream& out, const std::string& head,
                      const std::vector<std::string>& items, const std::string& tail) {
    std::string line = head;
    for (size_t k = 0; k < items.size(); k++) {
        const std::string item = items[k] + (k + 1 < items.size() ? "," : tail);
        if (line.size() + 1 + item.size() > 100 && line.size() > head.size()) {
            out << line << "\n";
            line = std::string(head.size(), ' ');
        }
        line += (line.size() > 0 && line.back() != ' ' && line.back() != '(' ? " " : "") + item;
    }
    out << line << "\n";
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench-to-verilog NETLIST" << std::endl;
        return 2;
    }
    BenchFile netlist;
    std::string error;
    if (!readBenchFile(argv[1], netlist, error)) {
        std::cerr << "bench-to-verilog: " << error << std::endl;
        return 1;
    }
    if (netlist.inputs.empty() || netlist.outputs.empty()) {
        std::cerr << "bench-to-verilog: " << argv[1] << ": needs inputs and outputs" << std::endl;
        return 1;
    }

    // PORTS: an output that is also an input gets a fresh name for its port,
    // and so does the clock.
    std::set<std::string> names(netlist.netNames.begin(), netlist.netNames.end());
    auto freshName = [&names](std::string name) {
        while (names.count(name)) name += "_";
        names.insert(name);
        return identifier(name);
    };
    const bool sequential = !netlist.flipFlops.empty();
    const std::string clock = sequential ? freshName("clock") : "";
    std::set<int> isInput(netlist.inputs.begin(), netlist.inputs.end());
    std::vector<std::string> inputPorts, outputPorts, wires;
    std::vector<std::pair<std::string, std::string>> ties;  // output port, input net
    for (int n : netlist.inputs) inputPorts.push_back(identifier(netlist.netNames[n]));
    for (int n : netlist.outputs) {
        if (!isInput.count(n)) {
            outputPorts.push_back(identifier(netlist.netNames[n]));
            continue;
        }
        const std::string port = freshName(netlist.netNames[n] + "_out");
        outputPorts.push_back(port);
        ties.push_back({port, identifier(netlist.netNames[n])});
    }
    std::set<int> isOutput(netlist.outputs.begin(), netlist.outputs.end());
    for (const BenchGate& g : netlist.gates)
        if (!isOutput.count(g.output)) wires.push_back(identifier(netlist.netNames[g.output]));
    std::vector<std::string> flipFlops;  // "q = 1'b0", one per flip-flop
    for (const BenchFlipFlop& f : netlist.flipFlops)
        flipFlops.push_back(identifier(netlist.netNames[f.output]) + " = 1'b0");

    std::ostream& out = std::cout;
    const std::string module = identifier(netlist.name);
    out << "// " << netlist.name << " -- written by bench-to-verilog from " << argv[1] << ":\n"
        << "// " << netlist.inputs.size() << " inputs, " << netlist.outputs.size() << " outputs, "
        << netlist.gates.size() << " gates of delay 10, depth " << netlist.depth;
    if (sequential)
        out << ",\n// " << netlist.flipFlops.size() << " flip-flops on the rise of " << clock;
    out << ".\n\n";
    std::vector<std::string> ports;
    if (sequential) ports.push_back(clock);
    ports.insert(ports.end(), inputPorts.begin(), inputPorts.end());
    ports.insert(ports.end(), outputPorts.begin(), outputPorts.end());
    writeList(out, "module " + module + " (", ports, ");");
    if (sequential) out << "  input " << clock << ";\n";
    writeList(out, "  input ", inputPorts, ";");
    writeList(out, "  output ", outputPorts, ";");
    if (!wires.empty()) writeList(out, "  wire ", wires, ";");
    if (sequential) writeList(out, "  reg ", flipFlops, ";");
    out << "\n";
    for (const BenchFlipFlop& f : netlist.flipFlops)
        out << "  always @(posedge " << clock << ") " << identifier(netlist.netNames[f.output])
            << " <= #10 " << identifier(netlist.netNames[f.input]) << ";\n";
    for (const auto& tie : ties) out << "  assign " << tie.first << " = " << tie.second << ";\n";
    for (const BenchGate& g : netlist.gates) {
        std::vector<std::string> terminals{identifier(netlist.netNames[g.output])};
        for (int n : g.inputs) terminals.push_back(identifier(netlist.netNames[n]));
        writeList(out, std::string("  ") + benchGateKindName(g.kind) + " #10 (", terminals, ");");
    }
    out << "endmodule\n\n";

    // TESTBENCH
    const size_t n = netlist.inputs.size(), m = netlist.outputs.size();
    std::vector<std::string> connections;
    if (sequential) connections.push_back("clock");
    for (size_t i = 0; i < n; i++) connections.push_back("in[" + std::to_string(i) + "]");
    for (size_t j = 0; j < m; j++) connections.push_back("out[" + std::to_string(j) + "]");
    out << "// Vector k (line k + 1 of +vectors, input 0 leftmost) is applied at 4000 k;\n"
        << "// the outputs sampled at 4000 k + 3999 make line k + 1 of +outputs.\n"
        << "module bench_tb;\n"
        << "  parameter VECTORS = 20000;\n"
        << "  reg [0:" << n - 1 << "] vectors [0:VECTORS-1];\n"
        << "  reg [0:" << n - 1 << "] in;\n"
        << "  wire [0:" << m - 1 << "] out;\n"
        << "  reg [8*4096-1:0] vectorFile, outputFile;\n"
        << "  integer fd, k;\n\n";
    if (sequential)
        out << "  reg clock = 1'b0;\n"
            << "  always begin\n"
            << "    #2000 clock = 1'b1;\n"
            << "    #2000 clock = 1'b0;\n"
            << "  end\n\n";
    writeList(out, "  " + module + " circuit (", connections, ");");
    out << "\n"
        << "  initial begin\n"
        << "    if (!$value$plusargs(\"vectors=%s\", vectorFile) ||\n"
        << "        !$value$plusargs(\"outputs=%s\", outputFile))\n"
        << "      $fatal(1, \"usage: vvp FILE.vvp +vectors=VECTORS +outputs=OUTPUTS\");\n"
        << "    $readmemb(vectorFile, vectors);\n"
        << "    fd = $fopen(outputFile, \"w\");\n"
        << "    if (fd == 0) $fatal(1, \"cannot create %0s\", outputFile);\n"
        << "    for (k = 0; k < VECTORS; k = k + 1) begin\n"
        << "      in = vectors[k];\n"
        << "      #3999 $fwrite(fd, \"%b\\n\", out);\n"
        << "      #1;\n"
        << "    end\n"
        << "    $fclose(fd);\n"
        << "    $finish;\n"
        << "  end\n"
        << "endmodule\n";
    return out.good() ? 0 : 1;
}
