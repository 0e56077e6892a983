// BenchFile -- reading a .bench netlist and ordering its gates by level.

#include "BenchFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <unordered_map>

namespace {

struct KindName {
    const char* name;
    BenchGateKind kind;
};

// "buff" is the spelling of some netlist writers.
const KindName kindNames[] = {
    {"and", BenchGateKind::And}, {"nand", BenchGateKind::Nand}, {"or", BenchGateKind::Or},
    {"nor", BenchGateKind::Nor}, {"xor", BenchGateKind::Xor},   {"xnor", BenchGateKind::Xnor},
    {"not", BenchGateKind::Not}, {"buf", BenchGateKind::Buf},   {"buff", BenchGateKind::Buf},
};

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) b++;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) e--;
    return s.substr(b, e - b);
}

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A net name is one word without the format's punctuation.
bool isNetName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == ',' ||
            c == '=')
            return false;
    return true;
}

// Splits "word(a, b, ...)" into word and the trimmed arguments; false when
// the text has another shape or an argument is not a net name.
bool splitCall(const std::string& text, std::string& word, std::vector<std::string>& args) {
    const size_t open = text.find('(');
    if (open == std::string::npos || text.back() != ')') return false;
    word = trim(text.substr(0, open));
    const std::string inside = text.substr(open + 1, text.size() - open - 2);
    args.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = inside.find(',', start);
        const std::string arg = trim(
            inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!isNetName(arg)) return false;
        args.push_back(arg);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !word.empty();
}

}  // namespace

const char* benchGateKindName(BenchGateKind kind) {
    for (const KindName& k : kindNames)
        if (k.kind == kind) return k.name;
    return "?";
}

bool readBenchFile(const std::string& path, BenchFile& netlist, std::string& error) {
    netlist = BenchFile();
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    size_t slash = path.find_last_of('/');
    netlist.name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    netlist.name = netlist.name.substr(0, netlist.name.find('.'));

    std::unordered_map<std::string, int> netNumber;
    std::vector<int> firstUse;  // per net: line of its first mention
    // Per net: the gate that drives it, kPrimaryInput, kFlipFlop or kUndriven.
    const int kUndriven = -1, kPrimaryInput = -2, kFlipFlop = -3;
    std::vector<int> driver;
    auto net = [&](const std::string& name, int line) {
        auto found = netNumber.find(name);
        if (found != netNumber.end()) return found->second;
        const int n = static_cast<int>(netlist.netNames.size());
        netNumber.emplace(name, n);
        netlist.netNames.push_back(name);
        firstUse.push_back(line);
        driver.push_back(kUndriven);
        return n;
    };
    auto fail = [&](int line, const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    };

    std::vector<char> isOutput;
    std::string text, word;
    std::vector<std::string> args;
    for (int line = 1; std::getline(file, text); line++) {
        text = trim(text.substr(0, text.find('#')));
        if (text.empty()) continue;
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            // INPUT(x) or OUTPUT(y)
            if (!splitCall(text, word, args) || args.size() != 1)
                return fail(line, "expected INPUT(net), OUTPUT(net) or net = kind(nets)");
            word = lowerCase(word);
            const int n = net(args[0], line);
            isOutput.resize(netlist.netNames.size(), 0);
            if (word == "input") {
                if (driver[n] == kPrimaryInput)
                    return fail(line, args[0] + " is listed twice as INPUT");
                if (driver[n] != kUndriven) return fail(line, args[0] + " is driven twice");
                driver[n] = kPrimaryInput;
                netlist.inputs.push_back(n);
            } else if (word == "output") {
                if (isOutput[n]) return fail(line, args[0] + " is listed twice as OUTPUT");
                isOutput[n] = 1;
                netlist.outputs.push_back(n);
            } else {
                return fail(line, "unknown keyword " + word);
            }
            continue;
        }
        // output = kind(inputs)
        const std::string lhs = trim(text.substr(0, equals));
        if (!isNetName(lhs) || !splitCall(trim(text.substr(equals + 1)), word, args))
            return fail(line, "expected INPUT(net), OUTPUT(net) or net = kind(nets)");
        word = lowerCase(word);
        if (word == "dff") {
            if (args.size() != 1)
                return fail(line, "dff takes one input, not " + std::to_string(args.size()));
            BenchFlipFlop flipFlop;
            flipFlop.output = net(lhs, line);
            flipFlop.input = net(args[0], line);
            flipFlop.line = line;
            if (driver[flipFlop.output] != kUndriven) return fail(line, lhs + " is driven twice");
            driver[flipFlop.output] = kFlipFlop;
            netlist.flipFlops.push_back(flipFlop);
            continue;
        }
        const KindName* kind = nullptr;
        for (const KindName& k : kindNames)
            if (word == k.name) kind = &k;
        if (!kind) return fail(line, "unknown gate kind " + word);
        if ((kind->kind == BenchGateKind::Not || kind->kind == BenchGateKind::Buf) &&
            args.size() != 1)
            return fail(line, word + " takes one input, not " + std::to_string(args.size()));
        BenchGate gate;
        gate.kind = kind->kind;
        gate.output = net(lhs, line);
        gate.level = 0;
        gate.line = line;
        for (const std::string& a : args) gate.inputs.push_back(net(a, line));
        if (driver[gate.output] != kUndriven) return fail(line, lhs + " is driven twice");
        driver[gate.output] = static_cast<int>(netlist.gates.size());
        netlist.gates.push_back(gate);
    }

    // Every net that is read must be driven.
    const int nets = static_cast<int>(netlist.netNames.size());
    for (int n = 0; n < nets; n++)
        if (driver[n] == kUndriven)
            return fail(firstUse[n], netlist.netNames[n] + " is used but never driven");

    // LEVELS: a gate's level is known once all its inputs' levels are
    // (Kahn's order), starting from the primary inputs and the flip-flops'
    // outputs; a gate left over lies on a loop of gates alone.
    const int ng = static_cast<int>(netlist.gates.size());
    std::vector<int> netLevel(nets, -1), waiting(ng), ready;
    std::vector<std::vector<int>> readers(nets);
    for (int g = 0; g < ng; g++) {
        for (int n : netlist.gates[g].inputs) readers[n].push_back(g);
        waiting[g] = static_cast<int>(netlist.gates[g].inputs.size());
    }
    std::vector<int> known;
    for (int n : netlist.inputs) {
        netLevel[n] = 0;
        known.push_back(n);
    }
    for (const BenchFlipFlop& f : netlist.flipFlops) {
        netLevel[f.output] = 0;
        known.push_back(f.output);
    }
    while (!known.empty()) {
        const int n = known.back();
        known.pop_back();
        for (int g : readers[n]) {
            BenchGate& gate = netlist.gates[g];
            gate.level = std::max(gate.level, netLevel[n] + 1);
            if (--waiting[g] == 0) {
                netLevel[gate.output] = gate.level;
                known.push_back(gate.output);
            }
        }
    }
    for (int g = 0; g < ng; g++)
        if (waiting[g] != 0)
            return fail(netlist.gates[g].line,
                        netlist.netNames[netlist.gates[g].output] + " lies on a loop of gates");

    std::stable_sort(netlist.gates.begin(), netlist.gates.end(),
                     [](const BenchGate& a, const BenchGate& b) { return a.level < b.level; });
    netlist.depth = ng ? netlist.gates.back().level : 0;
    netlist.gatesInLevel.assign(netlist.depth + 1, 0);
    for (const BenchGate& g : netlist.gates) netlist.gatesInLevel[g.level]++;
    return true;
}
