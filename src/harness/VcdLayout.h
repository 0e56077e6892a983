// VcdLayout -- what a value change dump declares: its variables and the
// scopes that hold them. A bundle that a description constructed with
// several wires is one vector variable (its wires are not declared again on
// their own); every other wire is a one-bit variable under its unique name.
// Every macro box (a component with no evaluator whose outputs may be
// overloaded, as Module makes) is a scope for the variables driven inside
// it.
#ifndef TESSAREL_HARNESS_VCD_LAYOUT_H
#define TESSAREL_HARNESS_VCD_LAYOUT_H

#include <string>
#include <vector>

#include "harness/WireNames.h"

namespace tessarel {

// Wires firstWire ... firstWire + width - 1, element 0 the least significant.
struct VcdVariable {
    std::string name;
    int firstWire;
    int width;
};

struct VcdScope {
    std::string name;                    // a valid identifier, unique among its siblings
    std::vector<VcdVariable> variables;  // by first wire
    std::vector<VcdScope> scopes;        // by the box's component number
};

// What the layout needs of one component.
struct VcdComponent {
    int level;             // nesting level, 1 at the top
    std::string position;  // position text, one element per level joined by "."
    std::string label;     // the box's name for a macro box
    bool macroBox;
    std::vector<int> outputs;  // serial numbers of the wires it drives
};

// The text as an identifier: letters, digits and '_' only (any other
// character becomes '_'), never starting with a digit; "box" when empty.
std::string scopeIdentifier(const std::string& text);

// The layout of a circuit, from its parts. Wires 0 and 1 are the library's
// constants Zero and One, which every circuit has and no student made: they
// are left out (a bundle that would hold one of them is too, and its other
// wires are one-bit variables). A component sits in the innermost
// macro box before it (in component order) whose position text begins its
// own and that is less deeply nested. A variable goes to the innermost box
// that holds every component driving any of its wires (the macro boxes
// themselves drive nothing); a variable that nothing drives stays at the
// top. Boxes that hold no variable, directly or below, are left out.
VcdScope vcdLayout(const std::string& module, const std::vector<std::string>& wireNames,
                   const std::vector<ConstructedBundle>& bundles,
                   const std::vector<VcdComponent>& components);

// The layout of the elaborated circuit (reads the array phase).
VcdScope vcdLayout(const std::string& module);

}  // namespace tessarel

#endif
