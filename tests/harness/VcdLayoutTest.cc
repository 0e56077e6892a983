// The dump's scopes and variables: which box holds a variable, how boxes
// are named, and which bundles become vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/VcdLayout.h"

using namespace tessarel;

namespace {

// Every scope as "PATH: VARIABLE ..." (a vector with its range), one a line,
// parents before children.
void render(const VcdScope& scope, const std::string& parent, std::string& text) {
    const std::string path = parent.empty() ? scope.name : parent + "." + scope.name;
    text += path + ":";
    for (const VcdVariable& v : scope.variables) {
        text += " " + v.name;
        if (v.width > 1) text += "[" + std::to_string(v.width - 1) + ":0]";
    }
    text += "\n";
    for (const VcdScope& inner : scope.scopes) render(inner, path, text);
}

}  // namespace

TEST(VcdLayout, ScopeIdentifiers) {
    const struct {
        const char* text;
        const char* identifier;
    } cases[] = {
        {"Full_Adder", "Full_Adder"}, {"Half adder", "Half_adder"}, {"1-bit-ALU", "_1_bit_ALU"},
        {"", "box"},                  {"a.b[2]", "a_b_2_"},         {"x9", "x9"},
    };
    for (const auto& c : cases) EXPECT_EQ(scopeIdentifier(c.text), c.identifier) << c.text;
}

TEST(VcdLayout, BoxesHoldWhatTheyDrive) {
    const std::vector<std::string> wires = {
        "Zero[0]", "One[0]", "a[0]",  "q[0]", "q[1]", "q[2]",  "x[0]",
        "x[0]_2",  "idle[0]", "m[0]", "m[1]", "carry[0]", "y[0]",
    };
    const std::vector<ConstructedBundle> bundles = {
        {"Zero", 0, 1}, {"One", 1, 1}, {"a", 2, 1},  {"q", 3, 3},     {"x", 6, 1},
        {"x_2", 7, 1},  {"idle", 8, 1}, {"m", 9, 2}, {"carry", 11, 1}, {"y", 12, 1},
    };
    const std::vector<VcdComponent> components = {
        {1, "1a", "Switch", false, {2}},
        {1, "2a", "Adder", true, {3, 4, 5}},  // a box's own outputs drive nothing
        {2, "2a.aa", "And", false, {3}},
        {2, "2a.ab", "Half adder", true, {}},
        {3, "2a.ab.aa", "Xor", false, {4, 7}},
        {2, "2a.ac", "Half-adder", true, {}},  // the same identifier as its sibling
        {3, "2a.ac.aa", "Or", false, {5, 9, 11}},
        {1, "3a", "Not", false, {6}},  // the same level as Adder: outside it
        {1, "4a", "m", true, {}},      // the name of a variable beside it
        {2, "4a.aa", "And", false, {10, 12}},
        {1, "5a", "Empty", true, {}},  // drives nothing: no scope
        {2, "5a.aa", "Probe", false, {}},
    };
    std::string text;
    render(vcdLayout("1 bit", wires, bundles, components), "", text);
    // q's drivers are in Adder and in both of its inner boxes; m's in an
    // inner box of Adder and in m_2: both sit where their drivers meet.
    // idle has no driver. The constants Zero and One are not dumped.
    EXPECT_EQ(text,
              "_1_bit: a[0] x[0] idle[0] m[1:0]\n"
              "_1_bit.Adder: q[2:0]\n"
              "_1_bit.Adder.Half_adder: x[0]_2\n"
              "_1_bit.Adder.Half_adder_2: carry[0]\n"
              "_1_bit.m_2: y[0]\n");
}

// A bundle named as unnamed wires are: the vector gives way.
TEST(VcdLayout, VectorsGiveWayToWireNames) {
    const std::vector<std::string> wires = {"Zero[0]",  "One[0]",   "Annon",
                                            "Annon[0]", "Annon[1]", "Annon_2"};
    const std::vector<ConstructedBundle> bundles = {{"Zero", 0, 1}, {"One", 1, 1}, {"Annon", 3, 2}};
    std::string text;
    render(vcdLayout("m", wires, bundles, {}), "", text);
    EXPECT_EQ(text, "m: Annon Annon_3[1:0] Annon_2\n");
}

// The constants are left out however they appear: driven by a component
// (a description may drive Zero by mistake), in a bundle with other wires
// (which then become one-bit variables), or as the only wires there are.
TEST(VcdLayout, ConstantsAreNeverDumped) {
    const struct {
        const char* what;
        std::vector<std::string> wires;
        std::vector<ConstructedBundle> bundles;
        std::vector<VcdComponent> components;
        const char* layout;
    } cases[] = {
        {"driven", {"Zero[0]", "One[0]", "a[0]"}, {{"Zero", 0, 1}, {"One", 1, 1}, {"a", 2, 1}},
         {{1, "1a", "Box", true, {}}, {2, "1a.aa", "Not", false, {2, 0}}}, "m:\nm.Box: a[0]\n"},
        {"in a bundle",
         {"Zero[0]", "One[0]", "k[0]", "k[1]"},
         {{"k", 1, 3}},
         {},
         "m: k[0] k[1]\n"},
        {"alone", {"Zero[0]", "One[0]"}, {{"Zero", 0, 1}, {"One", 1, 1}}, {}, "m:\n"},
    };
    for (const auto& c : cases) {
        std::string text;
        render(vcdLayout("m", c.wires, c.bundles, c.components), "", text);
        EXPECT_EQ(text, c.layout) << c.what;
    }
}

// Two boxes at one place, as a description that puts a box and gates in
// the same cell makes: the order of the components tells them apart.
TEST(VcdLayout, OrderTellsBoxesAtOnePlaceApart) {
    const std::vector<std::string> wires = {"Zero[0]", "One[0]", "s[0]", "t[0]", "u[0]"};
    const std::vector<ConstructedBundle> bundles = {
        {"Zero", 0, 1}, {"One", 1, 1}, {"s", 2, 1}, {"t", 3, 1}, {"u", 4, 1}};
    const std::vector<VcdComponent> components = {
        {1, "2b", "Outer", true, {}},
        {2, "2b.aa", "Inner", true, {}},
        {3, "2b.aa.aa", "Xor", false, {2}},
        {2, "2b.aa", "Not", false, {3}},  // beside Inner, not in it
        {2, "2b.aa", "Inner", true, {}},
        {3, "2b.aa.aa", "And", false, {4}},
    };
    std::string text;
    render(vcdLayout("m", wires, bundles, components), "", text);
    EXPECT_EQ(text,
              "m:\n"
              "m.Outer: t[0]\n"
              "m.Outer.Inner: s[0]\n"
              "m.Outer.Inner_2: u[0]\n");
}
