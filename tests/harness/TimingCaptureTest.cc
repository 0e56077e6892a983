// TimingCapture: which lanes the probes make. A byte probe is one bus lane;
// so are the one-wire probes that one Probe or ProbeH placed for a bundle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/TimingCapture.h"

using namespace tessarel;

namespace {

LaneSource wire(const std::string& position, const std::string& label, int w) {
    return {LaneSource::wireProbe, position, label, {w}};
}
LaneSource space(const std::string& position) { return {LaneSource::space, position, "", {}}; }

// The lanes as "name:w0,w1,..." (data wire 0 first).
std::vector<std::string> lanesOf(const std::vector<LaneSource>& components) {
    std::vector<std::string> out;
    for (const LaneSpec& lane : timingLanes(components)) {
        std::string text = lane.name + ":";
        for (size_t k = 0; k < lane.wires.size(); k++)
            text += (k ? "," : "") + std::to_string(lane.wires[k]);
        out.push_back(text);
    }
    return out;
}

}  // namespace

TEST(TimingLanes, ABundlesProbesAreOneBusLane) {
    const LaneSource other{LaneSource::other, "1a", "and", {2}};
    const struct {
        const char* what;
        std::vector<LaneSource> components;
        std::vector<std::string> lanes;
    } cases[] = {
        {"one-wire probes in cells of their own",
         {wire("1a", "a", 2), wire("1b", "b", 3)},
         {"a:2", "b:3"}},
        {"Probe over d[2..0] without a label: the highest wire first",
         {wire("2c", "d[2]", 7), wire("2c", "d[1]", 6), wire("2c", "d[0]", 5)},
         {"d:5,6,7"}},
        {"Probe with a label and partitions (Space between)",
         {wire("2c", "q", 9), wire("2c", "q", 4), space("2c"), wire("2c", "q", 8)},
         {"q:8,4,9"}},
        {"Probe over a bundle put together from named wires",
         {wire("3a", "x", 1), wire("3a", "y", 2)},
         {"x,y:2,1"}},
        {"ProbeH labelled s: bit 0 at ...1z first",
         {wire("4d.1z", "s[0]", 10), wire("4d.1y", "s[1]", 11), wire("4d.1x", "s[2]", 12)},
         {"s:10,11,12"}},
        {"ProbeH over one wire, then a lone probe",
         {wire("4d.1z", "t", 10), wire("4e", "u", 11)},
         {"t:10", "u:11"}},
        {"a byte probe, and components that are no probes",
         {other, {LaneSource::byteProbe, "5a", "count", {0, 1, 2, 3, 4, 5, 6, 7}}, other},
         {"count:0,1,2,3,4,5,6,7"}},
        {"no probes at all", {other, space("1a")}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(lanesOf(c.components), c.lanes) << c.what;
}

// A bus lane holds at most maxLaneWires wires: a wider bundle stays one lane
// per wire.
TEST(TimingLanes, ABundleWiderThanALaneIsOneLanePerWire) {
    std::vector<LaneSource> components;
    for (int w = maxLaneWires; w >= 0; w--)
        components.push_back(wire("1a", "w[" + std::to_string(w) + "]", w));
    EXPECT_EQ(timingLanes(components).size(), static_cast<size_t>(maxLaneWires) + 1);
}
