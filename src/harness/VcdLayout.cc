// VcdLayout -- the dump's variables and scopes.

#include "harness/VcdLayout.h"

#include <cctype>
#include <unordered_set>

#include "elaboration/CircuitArrays.h"
#include "support/UniqueName.h"

namespace tessarel {

std::string scopeIdentifier(const std::string& text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
    if (name.empty()) return "box";
    if (std::isdigit(static_cast<unsigned char>(name[0]))) name.insert(0, "_");
    return name;
}

namespace {

const int top = -1;             // the module itself, outside every box
const int undriven = -2;        // a wire that no component drives
const int firstDumpedWire = 2;  // after the constants Zero (wire 0) and One (wire 1)

// The innermost box holding both a and b (either may be the top).
int commonBox(int a, int b, const std::vector<int>& boxOf, const std::vector<int>& depth) {
    while (a != b) {
        const int da = a == top ? 0 : depth[static_cast<size_t>(a)];
        const int db = b == top ? 0 : depth[static_cast<size_t>(b)];
        if (da >= db) a = boxOf[static_cast<size_t>(a)];
        if (db >= da) b = boxOf[static_cast<size_t>(b)];
    }
    return a;
}

struct Builder {
    const std::vector<VcdComponent>& components;
    std::vector<std::vector<VcdVariable>> variablesOf;  // per box; the top's at the end
    std::vector<std::vector<int>> childrenOf;           // per box; the top's at the end
    std::vector<bool> used;                             // a box with a variable in or below it

    size_t slot(int box) const { return box == top ? components.size() : static_cast<size_t>(box); }

    VcdScope scope(const std::string& name, int box) const {
        VcdScope s;
        s.name = name;
        s.variables = variablesOf[slot(box)];
        std::unordered_set<std::string> taken;
        for (const VcdVariable& v : s.variables) taken.insert(v.name);
        for (int child : childrenOf[slot(box)]) {
            if (!used[static_cast<size_t>(child)]) continue;
            const std::string base = scopeIdentifier(components[static_cast<size_t>(child)].label);
            s.scopes.push_back(scope(uniqueName(base, taken), child));
        }
        return s;
    }
};

}  // namespace

VcdScope vcdLayout(const std::string& module, const std::vector<std::string>& wireNames,
                   const std::vector<ConstructedBundle>& bundles,
                   const std::vector<VcdComponent>& components) {
    const size_t n = components.size();

    // The box of every component: the open boxes form a stack, in the order
    // the description made them; one that cannot hold the next component is
    // closed.
    std::vector<int> boxOf(n, top), depth(n, 0);
    std::vector<int> open;
    for (size_t c = 0; c < n; c++) {
        const VcdComponent& here = components[c];
        while (!open.empty()) {
            const VcdComponent& box = components[static_cast<size_t>(open.back())];
            const std::string prefix = box.position + ".";
            if (box.level < here.level && here.position.compare(0, prefix.size(), prefix) == 0)
                break;
            open.pop_back();
        }
        boxOf[c] = open.empty() ? top : open.back();
        depth[c] = open.empty() ? 1 : depth[static_cast<size_t>(open.back())] + 1;
        if (here.macroBox) open.push_back(static_cast<int>(c));
    }

    // Every wire's box: the innermost one that holds all of its drivers.
    std::vector<int> wireBox(wireNames.size(), undriven);
    for (size_t c = 0; c < n; c++) {
        if (components[c].macroBox) continue;
        for (int s : components[c].outputs) {
            if (s < 0 || static_cast<size_t>(s) >= wireNames.size()) continue;
            int& box = wireBox[static_cast<size_t>(s)];
            const int here = boxOf[c];
            box = box == undriven ? here : commonBox(box, here, boxOf, depth);
        }
    }

    // The variables, by first wire: a bundle of several wires is one. The
    // constants come first and are passed over.
    std::vector<VcdVariable> variables;
    size_t nextBundle = 0;
    for (int s = firstDumpedWire; static_cast<size_t>(s) < wireNames.size();) {
        while (nextBundle < bundles.size() &&
               (bundles[nextBundle].width < 2 || bundles[nextBundle].firstWire < s))
            nextBundle++;
        if (nextBundle < bundles.size() && bundles[nextBundle].firstWire == s) {
            const ConstructedBundle& b = bundles[nextBundle];
            variables.push_back({b.name, s, b.width});
            s += b.width;
        } else {
            variables.push_back({wireNames[static_cast<size_t>(s)], s, 1});
            s++;
        }
    }

    // A vector whose name a one-bit variable has (a bundle named "Annon", as
    // unnamed wires are) gets the first free suffix; one-bit variables keep
    // the names that scripts know them by.
    std::unordered_set<std::string> taken;
    for (const VcdVariable& v : variables)
        if (v.width == 1) taken.insert(v.name);
    for (VcdVariable& v : variables) {
        if (v.width == 1) continue;
        v.name = uniqueName(v.name, taken);
    }

    Builder builder{components, std::vector<std::vector<VcdVariable>>(n + 1),
                    std::vector<std::vector<int>>(n + 1), std::vector<bool>(n, false)};
    for (const VcdVariable& v : variables) {
        int box = undriven;
        for (int s = v.firstWire; s < v.firstWire + v.width; s++) {
            const int here = wireBox[static_cast<size_t>(s)];
            if (here == undriven) continue;
            box = box == undriven ? here : commonBox(box, here, boxOf, depth);
        }
        if (box == undriven) box = top;
        builder.variablesOf[builder.slot(box)].push_back(v);
        for (int b = box; b != top && !builder.used[static_cast<size_t>(b)];
             b = boxOf[static_cast<size_t>(b)])
            builder.used[static_cast<size_t>(b)] = true;
    }
    for (size_t c = 0; c < n; c++)
        if (components[c].macroBox)
            builder.childrenOf[builder.slot(boxOf[c])].push_back(static_cast<int>(c));
    return builder.scope(scopeIdentifier(module), top);
}

VcdScope vcdLayout(const std::string& module) {
    const PhaseTwo& p2 = *phaseTwo;
    std::vector<VcdComponent> components(static_cast<size_t>(p2.numberOfComponents));
    for (int c = 0; c < p2.numberOfComponents; c++) {
        VcdComponent& v = components[static_cast<size_t>(c)];
        v.level = p2.graphicLevel[c];
        v.position = p2.rcpos[c] ? p2.rcpos[c] : "";
        v.label = p2.decal[c] ? p2.decal[c] : "";
        v.macroBox = p2.kind[c] == ComponentKind::Module;
        v.outputs.assign(p2.outputs[c],
                         p2.outputs[c] + (p2.outputs[c] ? p2.numberOfOutputs[c] : 0));
    }
    return vcdLayout(module, uniqueWireNames(), constructedBundles(), components);
}

}  // namespace tessarel
