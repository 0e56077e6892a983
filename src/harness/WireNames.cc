// WireNames -- the wires' names, made unique.

#include "harness/WireNames.h"

#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "elaboration/CircuitArrays.h"

std::vector<std::string> uniqueWireNames() {
    const PhaseTwo& p2 = *phaseTwo;
    std::vector<std::string> names(static_cast<size_t>(p2.numberOfSignals));
    for (int s = 0; s < p2.numberOfSignals; s++) {
        std::string& name = names[static_cast<size_t>(s)];
        name = p2.signalNames[s] && *p2.signalNames[s] ? p2.signalNames[s] : anonymousName;
        for (char& c : name)
            if (std::isspace(static_cast<unsigned char>(c))) c = '_';
    }
    // Every recorded name is taken first, so a suffix never hides a later
    // wire's own name.
    std::unordered_set<std::string> taken(names.begin(), names.end());
    std::unordered_map<std::string, int> seen;  // name -> how many wires had it so far
    for (std::string& name : names) {
        int& count = seen[name];
        if (++count == 1) continue;  // the first wire keeps its name
        std::string candidate = name + "_" + std::to_string(count);
        while (!taken.insert(candidate).second) candidate = name + "_" + std::to_string(++count);
        name = candidate;
    }
    return names;
}
