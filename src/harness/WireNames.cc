// WireNames -- the wires' names, made unique.

#include "harness/WireNames.h"

#include <cctype>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "components/BasicEvaluators.h"
#include "components/LargerEvaluators.h"
#include "elaboration/CircuitArrays.h"
#include "support/UniqueName.h"

// Gives every name after the first of its kind the first free suffix "_2",
// "_3", ...; every recorded name is taken first, so a suffix never hides a
// later one's own name.
static void makeUnique(std::vector<std::string>& names) {
    std::unordered_set<std::string> taken(names.begin(), names.end());
    std::unordered_map<std::string, int> seen;  // name -> how many had it so far
    for (std::string& name : names) {
        int& count = seen[name];
        if (++count == 1) continue;  // the first keeps its name
        name = uniqueName(name, taken, count);
    }
}

static std::string withoutWhiteSpace(std::string name) {
    for (char& c : name)
        if (std::isspace(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::vector<std::string> uniqueWireNames() {
    const PhaseTwo& p2 = *phaseTwo;
    std::vector<std::string> names(static_cast<size_t>(p2.numberOfSignals));
    for (int s = 0; s < p2.numberOfSignals; s++) {
        names[static_cast<size_t>(s)] = withoutWhiteSpace(
            p2.signalNames[s] && *p2.signalNames[s] ? p2.signalNames[s] : anonymousName);
    }
    makeUnique(names);
    return names;
}

std::vector<ConstructedBundle> constructedBundles() {
    const PhaseTwo& p2 = *phaseTwo;
    std::vector<ConstructedBundle> bundles;
    for (int s = 0; s < p2.numberOfSignals;) {
        const char* name = p2.signalNames[s];
        const size_t length = name ? std::strlen(name) : 0;
        if (length < 4 || std::strcmp(name + length - 3, "[0]") != 0) {
            s++;
            continue;
        }
        const std::string base(name, length - 3);
        int width = 1;
        while (s + width < p2.numberOfSignals && p2.signalNames[s + width] &&
               base + "[" + std::to_string(width) + "]" == p2.signalNames[s + width])
            width++;
        bundles.push_back({withoutWhiteSpace(base), s, width});
        s += width;
    }
    std::vector<std::string> names;
    for (const ConstructedBundle& b : bundles) names.push_back(b.name);
    makeUnique(names);
    for (size_t k = 0; k < bundles.size(); k++) bundles[k].name = names[k];
    return bundles;
}

// =============================================================================
// Component kinds

// Registration records no kind of its own, but every kind of the library
// registers a function of its own: its evaluator, or for switches, pulsers
// and probes their key handler or drawing.
const char* componentKind(int c) {
    typedef void (*Function)(int);
    // clang-format off
    static const struct {
        Function function;
        const char* kind;
    } kinds[] = {
        {and_, "And"}, {or_, "Or"}, {not_, "Not"}, {nand, "Nand"}, {nor, "Nor"},
        {xor_, "Xor"}, {xnor, "Xnor"}, {iand, "Iand"}, {inand, "Inand"}, {cior, "CiOr"},
        {cinor, "CiNor"}, {multiLevelCompare, "MultiLevelCompare"}, {tsb, "Tsb"},
        {toggleSwitch, "Switch"}, {togglePulser, "Pulser"}, {powerOn, "PowerOn"},
        {clock, "Clock"}, {stop, "Stop"}, {probe, "Probe"}, {probebyte, "ProbeByte"},
        {probebyteh, "ProbeByteH"}, {mux, "Mux"}, {decoder, "Decoder"}, {encoder, "Encoder"},
        {adder, "Adder"}, {increment, "Increment"}, {counter, "Counter"}, {dff, "Dff"},
        {jkff, "Jkff"}, {gate, "Gate"}, {enabledRegister, "Register"},
        {bitAddressibleRegister, "BitAddressibleRegister"}, {_stderr, "Stderr"},
        {intOut, "IntOut"}, {hexOut, "HexOut"}};
    // clang-format on
    const PhaseTwo& p2 = *phaseTwo;
    for (const Function f : {p2.logicEvaluate[c], p2.xEventTriggered[c], p2.drawDynamic[c]})
        for (const auto& k : kinds)
            if (f && f == k.function) return k.kind;
    // Nothing of its own to run: a macro's box drives the wires its contents
    // drive; a space only takes a cell.
    if (!p2.logicEvaluate[c] && !p2.xEventTriggered[c] && !p2.drawDynamic[c])
        return p2.outputOverloadable[c] ? "Module" : "Space";
    return p2.decal[c];
}
