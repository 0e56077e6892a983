// Fuzz target: the dump's layout of scopes and variables. The bytes make a
// circuit's parts as elaboration would hand them over: up to 40 wires with
// names, bundles over runs of them (in wire order, not overlapping), and
// components with nesting levels, position texts, macro boxes and the wires
// they drive. However they nest, every wire but the constants (wires 0 and
// 1) lands in exactly one variable, the constants in none, and the names of
// siblings are identifiers.
#include "FuzzCheck.h"
#include <cstdint>
#include <string>
#include <vector>

#include "harness/VcdLayout.h"

using namespace tessarel;

namespace {

struct Bytes {
    const std::uint8_t* p;
    std::size_t left;
    unsigned next() {
        if (left == 0) return 0;
        left--;
        return *p++;
    }
};

void countWires(const VcdScope& scope, std::vector<int>& seen) {
    for (char c : scope.name)
        FUZZ_CHECK(c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9'));
    for (const VcdVariable& v : scope.variables)
        for (int s = v.firstWire; s < v.firstWire + v.width; s++) {
            FUZZ_CHECK(s >= 0 && static_cast<size_t>(s) < seen.size());
            seen[static_cast<size_t>(s)]++;
        }
    for (const VcdScope& child : scope.scopes) countWires(child, seen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes b{data, size};
    static const char* const pieces[] = {"a", "b", "Annon", "x[0]", "1 2", "_", "", "\xe9", "9z"};
    const int wires = 1 + static_cast<int>(b.next() % 40);
    std::vector<std::string> names;
    for (int s = 0; s < wires; s++)
        names.push_back(std::string(pieces[b.next() % 9]) + pieces[b.next() % 9]);
    std::vector<ConstructedBundle> bundles;
    for (int s = 0; s < wires;) {
        const int width = 1 + static_cast<int>(b.next() % 5);
        if (b.next() % 2 && s + width <= wires)
            bundles.push_back({std::string(pieces[b.next() % 9]) + std::to_string(s), s, width});
        s += width;
    }
    std::vector<VcdComponent> components(b.next() % 24);
    std::string position = "1a";
    for (VcdComponent& c : components) {
        c.level = 1 + static_cast<int>(b.next() % 4);
        // Positions one element per level, sometimes sharing a prefix.
        if (b.next() % 3 == 0) position = "1a";
        position = position.substr(0, 2 * static_cast<size_t>(c.level) + 1);
        while (static_cast<int>((position.size() + 1) / 3) < c.level)
            position += std::string(".") + static_cast<char>('1' + b.next() % 3) +
                        static_cast<char>('a' + b.next() % 3);
        c.position = position;
        c.label = pieces[b.next() % 9];
        c.macroBox = b.next() % 3 == 0;
        if (!c.macroBox)
            for (unsigned k = b.next() % 4; k > 0; k--)
                c.outputs.push_back(static_cast<int>(b.next() % static_cast<unsigned>(wires)));
    }
    const VcdScope top = vcdLayout(std::string(pieces[b.next() % 9]), names, bundles, components);
    std::vector<int> seen(static_cast<size_t>(wires), 0);
    countWires(top, seen);
    for (size_t s = 0; s < seen.size(); s++) FUZZ_CHECK(seen[s] == (s < 2 ? 0 : 1));
    return 0;
}
