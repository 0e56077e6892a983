// ComponentKind -- which constructor made a component. Recorded with every
// component, so that the parts that treat some kinds apart (the probes'
// lanes and names, the multiplexers' lines, the macro boxes, the switches
// of a test script) ask the component what it is.
#ifndef TESSAREL_CAPTURE_COMPONENT_KIND_H
#define TESSAREL_CAPTURE_COMPONENT_KIND_H

namespace tessarel {

// Every kind the library makes, once: the name a description calls its
// constructor by, and its family, the unit that holds it
// (components/FAMILY.cc). The enum and kindName come from this list, and the
// test tools.kinds holds the public-symbol list and tessarel(7) to it.
// clang-format off
#define TESSAREL_COMPONENT_KINDS(KIND) \
    KIND(And, Gates) \
    KIND(Or, Gates) \
    KIND(Not, Gates) \
    KIND(Nand, Gates) \
    KIND(Nor, Gates) \
    KIND(Xor, Gates) \
    KIND(Xnor, Gates) \
    KIND(MultiLevelCompare, Gates) \
    KIND(Iand, Gates) \
    KIND(Inand, Gates) \
    KIND(CiOr, Gates) \
    KIND(CiNor, Gates) \
    KIND(Tsb, TriState) \
    KIND(Switch, Stimuli) \
    KIND(Pulser, Stimuli) \
    KIND(PowerOn, Stimuli) \
    KIND(Clock, Stimuli) \
    KIND(Stop, Stimuli) \
    KIND(Module, Stimuli) \
    KIND(Space, Stimuli) \
    KIND(Probe, Probes) \
    KIND(ProbeH, Probes) \
    KIND(ProbeByte, Probes) \
    KIND(ProbeByteH, Probes) \
    KIND(Mux, Selectors) \
    KIND(Decoder, Selectors) \
    KIND(Encoder, Selectors) \
    KIND(Adder, Arithmetic) \
    KIND(Increment, Arithmetic) \
    KIND(Counter, Arithmetic) \
    KIND(Dff, FlipFlops) \
    KIND(Jkff, FlipFlops) \
    KIND(Gate, FlipFlops) \
    KIND(Register, Registers) \
    KIND(BitAddressibleRegister, Registers) \
    KIND(Stderr, OutputDevices) \
    KIND(IntOut, OutputDevices) \
    KIND(HexOut, OutputDevices) \
    KIND(Ram, Memories) \
    KIND(Rom, Memories) \
    KIND(SevenSegment, Displays) \
    KIND(HexDisplay, Displays)
// clang-format on

#define TESSAREL_KIND_ENUMERATOR(name, family) name,
enum class ComponentKind : unsigned char {
    TESSAREL_COMPONENT_KINDS(TESSAREL_KIND_ENUMERATOR)
    // a kind written outside the library, registered through addStCmp.h
    Outside,
};
#undef TESSAREL_KIND_ENUMERATOR

// The kind's name as a description writes its constructor ("Not", "Dff");
// null for a kind written outside the library, which only its label names.
inline const char* kindName(ComponentKind k) {
#define TESSAREL_KIND_NAME(name, family)                                                           \
    case ComponentKind::name: return #name;
    switch (k) {
        TESSAREL_COMPONENT_KINDS(TESSAREL_KIND_NAME)
    case ComponentKind::Outside: return nullptr;
    }
#undef TESSAREL_KIND_NAME
    return nullptr;
}

// The four probe kinds: each gets a lane in a timing diagram.
inline bool isProbe(ComponentKind k) {
    return k == ComponentKind::Probe || k == ComponentKind::ProbeH ||
           k == ComponentKind::ProbeByte || k == ComponentKind::ProbeByteH;
}

// The kinds with a lane in a timing diagram: the probes, the hexadecimal
// display, and a RAM, whose lane shows the data it reads out.
inline bool hasTimingLane(ComponentKind k) {
    return isProbe(k) || k == ComponentKind::HexDisplay || k == ComponentKind::Ram;
}
// A lane shows the component's data inputs, or for these its outputs.
inline bool laneShowsOutputs(ComponentKind k) { return k == ComponentKind::Ram; }

}  // namespace tessarel

#endif
