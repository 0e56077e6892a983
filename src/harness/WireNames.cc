// WireNames -- the wires' names, made unique.

#include "harness/WireNames.h"

#include <cctype>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "elaboration/CircuitArrays.h"
#include "support/UniqueName.h"

namespace tessarel {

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

}  // namespace tessarel
