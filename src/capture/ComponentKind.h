// ComponentKind -- which constructor made a component. Recorded with every
// component, so that the parts that treat some kinds apart (the probes'
// lanes and names, the multiplexers' lines, the macro boxes, the switches
// of a test script) ask the component what it is.
#ifndef TESSAREL_CAPTURE_COMPONENT_KIND_H
#define TESSAREL_CAPTURE_COMPONENT_KIND_H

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
    // a kind written outside the library, registered through addStCmp.h
    Outside,
};

// The four probe kinds: each gets a lane in a timing diagram.
inline bool isProbe(ComponentKind k) {
    return k == ComponentKind::Probe || k == ComponentKind::ProbeH ||
           k == ComponentKind::ProbeByte || k == ComponentKind::ProbeByteH;
}

#endif
