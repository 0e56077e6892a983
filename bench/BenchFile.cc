// BenchFile -- reading a .bench netlist and ordering its gates by level.

#include "BenchFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>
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

// A piece of the file's text: no copy until a new net's name is kept.
using Text = std::string_view;

Text trim(Text s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) b++;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) e--;
    return s.substr(b, e - b);
}

std::string lowerCase(Text s) {
    std::string lower(s);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A net name is one word without the format's punctuation.
bool isNetName(Text s) {
    if (s.empty()) return false;
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == ',' ||
            c == '=')
            return false;
    return true;
}

// Splits "word(a, b, ...)" into word and the trimmed arguments; false when
// the text has another shape or an argument is not a net name.
bool splitCall(Text text, Text& word, std::vector<Text>& args) {
    const size_t open = text.find('(');
    if (open == Text::npos || text.back() != ')') return false;
    word = trim(text.substr(0, open));
    const Text inside = text.substr(open + 1, text.size() - open - 2);
    args.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = inside.find(',', start);
        const Text arg =
            trim(inside.substr(start, comma == Text::npos ? Text::npos : comma - start));
        if (!isNetName(arg)) return false;
        args.push_back(arg);
        if (comma == Text::npos) break;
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

    // Net names by number. A line's fields are pieces of the line; a name
    // is copied into key to be looked up, and kept only for a new net.
    std::unordered_map<std::string, int> netNumber;
    std::string key;
    std::vector<int> firstUse;  // per net: line of its first mention
    // Per net: the gate that drives it, kPrimaryInput, kFlipFlop or kUndriven.
    const int kUndriven = -1, kPrimaryInput = -2, kFlipFlop = -3;
    std::vector<int> driver;
    auto net = [&](Text name, int line) {
        key.assign(name.data(), name.size());
        auto found = netNumber.find(key);
        if (found != netNumber.end()) return found->second;
        const int n = static_cast<int>(netlist.netNames.size());
        netNumber.emplace(key, n);
        netlist.netNames.emplace_back(name);
        firstUse.push_back(line);
        driver.push_back(kUndriven);
        return n;
    };
    auto fail = [&](int line, const std::string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    };

    std::vector<char> isOutput;
    Text word;
    std::vector<Text> args;
    std::string lineText;
    for (int line = 1; std::getline(file, lineText); line++) {
        Text text = lineText;
        text = trim(text.substr(0, text.find('#')));
        if (text.empty()) continue;
        const size_t equals = text.find('=');
        if (equals == Text::npos) {
            // INPUT(x) or OUTPUT(y)
            if (!splitCall(text, word, args) || args.size() != 1)
                return fail(line, "expected INPUT(net), OUTPUT(net) or net = kind(nets)");
            const std::string keyword = lowerCase(word);
            const std::string name(args[0]);
            const int n = net(args[0], line);
            isOutput.resize(netlist.netNames.size(), 0);
            if (keyword == "input") {
                if (driver[n] == kPrimaryInput)
                    return fail(line, name + " is listed twice as INPUT");
                if (driver[n] != kUndriven) return fail(line, name + " is driven twice");
                driver[n] = kPrimaryInput;
                netlist.inputs.push_back(n);
            } else if (keyword == "output") {
                if (isOutput[n]) return fail(line, name + " is listed twice as OUTPUT");
                isOutput[n] = 1;
                netlist.outputs.push_back(n);
            } else {
                return fail(line, "unknown keyword " + keyword);
            }
            continue;
        }
        // output = kind(inputs)
        const Text lhs = trim(text.substr(0, equals));
        if (!isNetName(lhs) || !splitCall(trim(text.substr(equals + 1)), word, args))
            return fail(line, "expected INPUT(net), OUTPUT(net) or net = kind(nets)");
        const std::string kindWord = lowerCase(word);
        if (kindWord == "dff") {
            if (args.size() != 1)
                return fail(line, "dff takes one input, not " + std::to_string(args.size()));
            BenchFlipFlop flipFlop;
            flipFlop.output = net(lhs, line);
            flipFlop.input = net(args[0], line);
            flipFlop.line = line;
            if (driver[flipFlop.output] != kUndriven)
                return fail(line, std::string(lhs) + " is driven twice");
            driver[flipFlop.output] = kFlipFlop;
            netlist.flipFlops.push_back(flipFlop);
            continue;
        }
        const KindName* kind = nullptr;
        for (const KindName& k : kindNames)
            if (kindWord == k.name) kind = &k;
        if (!kind) return fail(line, "unknown gate kind " + kindWord);
        if ((kind->kind == BenchGateKind::Not || kind->kind == BenchGateKind::Buf) &&
            args.size() != 1)
            return fail(line, kindWord + " takes one input, not " + std::to_string(args.size()));
        BenchGate gate;
        gate.kind = kind->kind;
        gate.output = net(lhs, line);
        gate.level = 0;
        gate.line = line;
        gate.inputs.reserve(args.size());
        for (const Text a : args) gate.inputs.push_back(net(a, line));
        if (driver[gate.output] != kUndriven)
            return fail(line, std::string(lhs) + " is driven twice");
        driver[gate.output] = static_cast<int>(netlist.gates.size());
        netlist.gates.push_back(std::move(gate));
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
    std::vector<int> netLevel(nets, -1), waiting(ng);
    // readers of net n: readerList[readerStart[n] .. readerStart[n + 1]), gates in increasing
    // number
    std::vector<int> readerStart(nets + 1, 0);
    for (const BenchGate& gate : netlist.gates)
        for (int n : gate.inputs) readerStart[n + 1]++;
    for (int n = 0; n < nets; n++) readerStart[n + 1] += readerStart[n];
    std::vector<int> readerList(readerStart[nets]),
        readerFill(readerStart.begin(), readerStart.end() - 1);
    for (int g = 0; g < ng; g++) {
        for (int n : netlist.gates[g].inputs) readerList[readerFill[n]++] = g;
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
        for (int r = readerStart[n]; r < readerStart[n + 1]; r++) {
            const int g = readerList[r];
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

    // By level, in file order within a level: a counting sort, stable.
    int depth = 0;
    for (const BenchGate& g : netlist.gates) depth = std::max(depth, g.level);
    netlist.depth = depth;
    netlist.gatesInLevel.assign(depth + 1, 0);
    for (const BenchGate& g : netlist.gates) netlist.gatesInLevel[g.level]++;
    std::vector<int> place(depth + 1, 0);
    for (int level = 1; level <= depth; level++)
        place[level] = place[level - 1] + netlist.gatesInLevel[level - 1];
    std::vector<BenchGate> ordered(netlist.gates.size());
    for (BenchGate& g : netlist.gates) ordered[place[g.level]++] = std::move(g);
    netlist.gates = std::move(ordered);
    return true;
}
