// WireNames -- one name per wire that tells it apart from every other, for
// listings that need it (value change dumps, test scripts). Descriptions
// often repeat a name (every full adder has its own "x[0]").
#ifndef TESSAREL_HARNESS_WIRE_NAMES_H
#define TESSAREL_HARNESS_WIRE_NAMES_H

#include <string>
#include <vector>

// Indexed by signal serial number: the recorded name with white space
// turned into '_' ("Annon" when there is none); a name that a lower-numbered
// wire already has gets "_2", "_3", ... (the first free one). Reads the
// array phase.
std::vector<std::string> uniqueWireNames();

#endif
