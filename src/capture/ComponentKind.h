// ComponentKind -- which constructor made a component. Recorded with every
// component, so that the parts that treat some kinds apart (the probes'
// lanes and names, the multiplexers' lines, the macro boxes, the switches
// of a test script) ask the component what it is.
#ifndef TESSAREL_CAPTURE_COMPONENT_KIND_H
#define TESSAREL_CAPTURE_COMPONENT_KIND_H

namespace tessarel {

enum class ComponentKind : unsigned char {
    // gates
    And,
    Or,
    Not,
    Nand,
    Nor,
    Xor,
    Xnor,
    MultiLevelCompare,
    Iand,
    Inand,
    CiOr,
    CiNor,
    // tri-state buffer
    Tsb,
    // stimuli and control
    Switch,
    Pulser,
    PowerOn,
    Clock,
    Stop,
    Module,
    Space,
    // probes
    Probe,
    ProbeH,
    ProbeByte,
    ProbeByteH,
    // selectors
    Mux,
    Decoder,
    Encoder,
    // arithmetic and counting
    Adder,
    Increment,
    Counter,
    // flip-flops and the clock gate
    Dff,
    Jkff,
    Gate,
    // registers
    Register,
    BitAddressibleRegister,
    // output devices
    Stderr,
    IntOut,
    HexOut,
    // memories
    Ram,
    Rom,
    // displays
    SevenSegment,
    HexDisplay,
    // a kind written outside the library, registered through addStCmp.h
    Outside,
};

// The kind's name as a description writes its constructor ("Not", "Dff");
// null for a kind written outside the library, which only its label names.
inline const char* kindName(ComponentKind k) {
    switch (k) {
    case ComponentKind::And: return "And";
    case ComponentKind::Or: return "Or";
    case ComponentKind::Not: return "Not";
    case ComponentKind::Nand: return "Nand";
    case ComponentKind::Nor: return "Nor";
    case ComponentKind::Xor: return "Xor";
    case ComponentKind::Xnor: return "Xnor";
    case ComponentKind::MultiLevelCompare: return "MultiLevelCompare";
    case ComponentKind::Iand: return "Iand";
    case ComponentKind::Inand: return "Inand";
    case ComponentKind::CiOr: return "CiOr";
    case ComponentKind::CiNor: return "CiNor";
    case ComponentKind::Tsb: return "Tsb";
    case ComponentKind::Switch: return "Switch";
    case ComponentKind::Pulser: return "Pulser";
    case ComponentKind::PowerOn: return "PowerOn";
    case ComponentKind::Clock: return "Clock";
    case ComponentKind::Stop: return "Stop";
    case ComponentKind::Module: return "Module";
    case ComponentKind::Space: return "Space";
    case ComponentKind::Probe: return "Probe";
    case ComponentKind::ProbeH: return "ProbeH";
    case ComponentKind::ProbeByte: return "ProbeByte";
    case ComponentKind::ProbeByteH: return "ProbeByteH";
    case ComponentKind::Mux: return "Mux";
    case ComponentKind::Decoder: return "Decoder";
    case ComponentKind::Encoder: return "Encoder";
    case ComponentKind::Adder: return "Adder";
    case ComponentKind::Increment: return "Increment";
    case ComponentKind::Counter: return "Counter";
    case ComponentKind::Dff: return "Dff";
    case ComponentKind::Jkff: return "Jkff";
    case ComponentKind::Gate: return "Gate";
    case ComponentKind::Register: return "Register";
    case ComponentKind::BitAddressibleRegister: return "BitAddressibleRegister";
    case ComponentKind::Stderr: return "Stderr";
    case ComponentKind::IntOut: return "IntOut";
    case ComponentKind::HexOut: return "HexOut";
    case ComponentKind::Ram: return "Ram";
    case ComponentKind::Rom: return "Rom";
    case ComponentKind::SevenSegment: return "SevenSegment";
    case ComponentKind::HexDisplay: return "HexDisplay";
    case ComponentKind::Outside: return nullptr;
    }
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
