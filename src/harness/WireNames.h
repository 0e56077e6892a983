// WireNames -- one name per wire that tells it apart from every other, for
// listings that need it (value change dumps, test scripts). Descriptions
// often repeat a name (every full adder has its own "x[0]"). Also the kind
// of each component, for messages that name a wire's drivers.
#ifndef TESSAREL_HARNESS_WIRE_NAMES_H
#define TESSAREL_HARNESS_WIRE_NAMES_H

#include <string>
#include <vector>

namespace tessarel {

// Indexed by signal serial number: the recorded name with white space
// turned into '_' ("Annon" when there is none); a name that a lower-numbered
// wire already has gets "_2", "_3", ... (the first free one). Reads the
// array phase.
std::vector<std::string> uniqueWireNames();

// A bundle as a description constructed it: Signal count(4, "count") made
// the wires count[0] ... count[3], one after another.
struct ConstructedBundle {
    std::string name;  // unique among the bundles, made so as the wires' names are
    int firstWire;     // serial number of element 0 (the least significant)
    int width;         // number of wires
};

// Every constructed bundle with a name, found from the wires' recorded names:
// a run of wires named NAME[0], NAME[1], ... in serial order. Bundles built
// by the operators make no wires and are not listed. Reads the array phase.
std::vector<ConstructedBundle> constructedBundles();

}  // namespace tessarel

#endif
