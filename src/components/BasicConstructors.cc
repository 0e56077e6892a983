// BasicConstructors -- constructors of the basic components: gates, stimuli, control
// components and probes. A length error here ends the process at once with
// exit status 1, naming the kind, the place and the lengths.

#include "ssiPh1.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "capture/CapturePhase.h"
#include "capture/Registration.h"
#include "components/BasicEvaluators.h"
#include "display/IconShapes.h"
#include "kernel/Scheduler.h"

using std::cerr;
using std::endl;
using std::string;

// =============================================================================
// Shared pieces

// The name of a bundle's wire 0 as the bundle operators form it.
static string firstWireName(const Signal& s) {
    return s.length > 1 ? string(bundleName(s)) + "[0]" : string(bundleName(s));
}

// Ends the description with one line on standard error.
[[noreturn]] static void lengthError(const string& line) {
    cerr << line << endl;
    std::exit(1);
}

static string lengths(const char* n1, int l1, const char* n2, int l2) {
    return string(" ") + n1 + " = " + std::to_string(l1) + " " + n2 + " = " + std::to_string(l2);
}

// One gate kind: its evaluator, icon and label.
struct GateKind {
    ComponentKind kind;
    const char* name;
    void (*evaluate)(int);
    const int* icon;
};

static const GateKind andKind = {ComponentKind::And, "And", and_, andIcon};
static const GateKind orKind = {ComponentKind::Or, "Or", or_, orIcon};

// Registers one gate driving out[0] from the wires of in; an empty out
// would leave the evaluator nothing to drive.
static void placeGate(const GateKind& kind, const SD& sd, const Signal& in, const Signal& out) {
    if (out.length == 0)
        lengthError(string("ERROR -- ") + kind.name + " at " + sd.graphicPosition +
                    " length error: " + lengths("in.length", in.length, "out.length", 0));
    registerComponent(kind.kind, kind.evaluate, kind.icon, kind.name, sd, in, noWires(), out);
}

// And and Or: one gate per output wire; output wire i combines the i-th
// group of in.length / out.length consecutive inputs.
static void placeVectorGate(const GateKind& kind, const SD& sd, const Signal& in,
                            const Signal& out) {
    if (out.length == 1) {
        registerComponent(kind.kind, kind.evaluate, kind.icon, kind.name, sd, in, noWires(), out);
    } else if (out.length >= 2) {
        if (in.length % out.length != 0)
            lengthError(
                string("ERROR -- ") + kind.name +
                " (vector) with inputs not divisible over outputs at " + sd.graphicPosition +
                " length error: " + lengths("in.length", in.length, "out.length", out.length));
        const int n = in.length / out.length;
        for (int i = out.length - 1; i >= 0; i--)
            placeVectorGate(kind, sd, in.sub(i * n, (i + 1) * n - 1), out[i]);
    } else {
        lengthError(string("ERROR -- ") + kind.name + " with out.length == 0 at " +
                    sd.graphicPosition +
                    "  length error: " + lengths("in.length", in.length, "out.length", out.length));
    }
}

// And and Or over two bundles: a row of two-input gates; a one-wire bundle
// is shared by every gate of the row.
static void placeGateRow(const GateKind& kind, const SD& sd, const Signal& in1, const Signal& in2,
                         const Signal& out) {
    const int n = out.length;
    if (in1.length == in2.length && in1.length == n) {
        for (int i = n - 1; i >= 0; i--) placeVectorGate(kind, sd, (in1[i], in2[i]), out[i]);
    } else if (in1.length != in2.length && in1.length == 1 && in2.length == n) {
        for (int i = n - 1; i >= 0; i--) placeVectorGate(kind, sd, (in1, in2[i]), out[i]);
    } else if (in1.length != in2.length && in1.length != 1 && in2.length == 1 && in1.length == n) {
        for (int i = n - 1; i >= 0; i--) placeVectorGate(kind, sd, (in1[i], in2), out[i]);
    } else {
        lengthError(string("ERROR -- ") + kind.name + " (vector) component at " +
                    sd.graphicPosition +
                    " length error: " + " in1.length = " + std::to_string(in1.length) +
                    lengths("in2.length", in2.length, "out.length", out.length));
    }
}

// =============================================================================
// Gates

void And(const SD& sd, const Signals& in, const Signal& out) {
    placeVectorGate(andKind, sd, in, out);
}
void And(const SD& sd, const Signals& in1, const Signals& in2, const Signals& out) {
    placeGateRow(andKind, sd, in1, in2, out);
}
void Or(const SD& sd, const Signals& in, const Signal& out) {
    placeVectorGate(orKind, sd, in, out);
}
void Or(const SD& sd, const Signals& in1, const Signals& in2, const Signals& out) {
    placeGateRow(orKind, sd, in1, in2, out);
}

void Not(const SD& sd, const Signals& in, const Signals& out) {
    if (in.length == 1 && out.length == 1) {
        registerComponent(ComponentKind::Not, not_, notIcon, "Not", sd, in, noWires(), out);
    } else if (out.length >= 2 && in.length == out.length) {
        for (int i = out.length - 1; i >= 0; i--) Not(sd, in[i], out[i]);
    } else {
        lengthError(string("ERROR -- Not (vector) at ") + sd.graphicPosition +
                    " length error: " + lengths("in.length", in.length, "out.length", out.length));
    }
}

void Nand(const SD& sd, const Signals& in, const Signal& out) {
    placeGate({ComponentKind::Nand, "Nand", nand, nandIcon}, sd, in, out);
}
void Nor(const SD& sd, const Signals& in, const Signal& out) {
    placeGate({ComponentKind::Nor, "Nor", nor, norIcon}, sd, in, out);
}
void Xor(const SD& sd, const Signals& in, const Signal& out) {
    placeGate({ComponentKind::Xor, "Xor", xor_, xorIcon}, sd, in, out);
}
void Xnor(const SD& sd, const Signals& in, const Signal& out) {
    placeGate({ComponentKind::Xnor, "Xnor", xnor, xnorIcon}, sd, in, out);
}

// Compares its first two inputs, so it needs two.
void MultiLevelCompare(const SD& sd, const Signals& in, const Signal& out) {
    if (in.length < 2 || out.length == 0)
        lengthError(string("ERROR -- MultiLevelCompare at ") + sd.graphicPosition +
                    " length error: " + lengths("in.length", in.length, "out.length", out.length));
    registerComponent(ComponentKind::MultiLevelCompare, multiLevelCompare, rectIcon, "mLevCmp", sd,
                      in, noWires(), out);
}

// The complemented bundle is registered as the data inputs, the true bundle
// as the control inputs.
static void placeComplementedGate(const GateKind& kind, const SD& sd, const Signal& inTrue,
                                  const Signal& inComplement, const Signal& out) {
    if (out.length == 0)
        lengthError(string("ERROR -- ") + kind.name + " at " + sd.graphicPosition +
                    " length error:  inTrue.length = " + std::to_string(inTrue.length) +
                    lengths("inComplement.length", inComplement.length, "out.length", 0));
    registerComponent(kind.kind, kind.evaluate, kind.icon, kind.name, sd, inComplement, inTrue,
                      out);
}

void Iand(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out) {
    placeComplementedGate({ComponentKind::Iand, "Iand", iand, iAndIcon}, sd, inTrue, inComplement,
                          out);
}
void Inand(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out) {
    placeComplementedGate({ComponentKind::Inand, "Inand", inand, iNandIcon}, sd, inTrue,
                          inComplement, out);
}
void CiOr(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out) {
    placeComplementedGate({ComponentKind::CiOr, "CiOr", cior, CiOrIcon}, sd, inTrue, inComplement,
                          out);
}
void CiNor(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out) {
    placeComplementedGate({ComponentKind::CiNor, "CiNor", cinor, CiNorIcon}, sd, inTrue,
                          inComplement, out);
}

// =============================================================================
// Stimuli and control

// A stimulus drives out[0] from the level of init's first wire.
static void checkStimulus(const char* kind, const SD& sd, const Signal& out, const Signal& init) {
    if (out.length == 0 || init.length == 0)
        lengthError(string("ERROR -- ") + kind + " at " + sd.graphicPosition + " length error: " +
                    lengths("out.length", out.length, "init.length", init.length));
}

// A stimulus waits `value` time units before a change, and its change takes
// up to 9 more: the wait must be from 0 to longestAltDelta, so that no time
// it asks for is negative or beyond what an int delay holds.
static void checkWait(const char* kind, const SD& sd, const char* what, long long value) {
    if (value < 0 || value > longestAltDelta)
        lengthError(string("ERROR -- ") + kind + " at " + sd.graphicPosition +
                    " time error:  " + what + " = " + std::to_string(value) + " is not from 0 to " +
                    std::to_string(longestAltDelta));
}

// Registers a self-activating stimulus whose pane shows its output.
static void placeStimulus(ComponentKind kind, void (*evaluate)(int), void (*xEventTriggered)(int),
                          const char* decal, const SD& sd, const Signal& out,
                          int numberOfIntegerParameters, const int* integerParameters) {
    ComponentRecord r(kind, decal, sd);
    r.evaluate = evaluate;
    r.icon = rectIcon;
    r.drawDynamic = switchPane;
    r.xEventTriggered = xEventTriggered;
    r.selfActivating = true;
    r.out = &out;
    r.numberOfIntegerParameters = numberOfIntegerParameters;
    r.integerParameters = integerParameters;
    registerComponent(r);
}

void Switch(const SD& sd, const Signal& out, const char keyChar, const Signal& init,
            const string& label) {
    checkStimulus("Switch", sd, out, init);
    const string decal = string(1, keyChar) + ":" + (label.empty() ? firstWireName(out) : label);
    const int initWire = init.serialNumber[0];
    // The highest position gets keyChar itself, position 0 the highest key.
    for (int b = out.length - 1; b >= 0; b--) {
        const char key = static_cast<char>(keyChar + (out.length - 1 - b));
        phaseOne->switchList.add(out.serialNumber[b], key);
        placeStimulus(ComponentKind::Switch, nullptr, toggleSwitch, decal.c_str(), sd, out[b], 1,
                      &initWire);
    }
}

void Pulser(const SD& sd, const Signal& out, const char keyChar, const int duration,
            const Signal& init) {
    checkStimulus("Pulser", sd, out, init);
    checkWait("Pulser", sd, "duration", duration);
    const int parameters[2] = {duration, init.serialNumber[0]};
    const char decal[2] = {keyChar, '\0'};
    phaseOne->switchList.add(out.serialNumber[0], keyChar);
    placeStimulus(ComponentKind::Pulser, nullptr, togglePulser, decal, sd, out, 2, parameters);
}

void PowerOn(const SD& sd, const Signal& out, const int time, const Signal& init) {
    checkStimulus("PowerOn", sd, out, init);
    checkWait("PowerOn", sd, "time", time);
    const int parameters[2] = {time, init.serialNumber[0]};
    placeStimulus(ComponentKind::PowerOn, powerOn, nullptr, "PowerOn", sd, out, 2, parameters);
}

void Clock(const SD& sd, const Signal& out, const int duration, const int offset, const int period,
           const Signal& init) {
    checkStimulus("Clock", sd, out, init);
    // The clock waits offset, then duration on and period - duration off.
    checkWait("Clock", sd, "duration", duration);
    checkWait("Clock", sd, "offset", offset);
    checkWait("Clock", sd, "period - duration", static_cast<long long>(period) - duration);
    const int parameters[4] = {duration, offset, period, init.serialNumber[0]};
    placeStimulus(ComponentKind::Clock, clock, nullptr, "Clock", sd, out, 4, parameters);
}

void Stop(const SD& sd, const Signal& in) {
    if (in.length == 0)
        lengthError(string("ERROR -- Stop at ") + sd.graphicPosition +
                    " length error:  in.length = 0");
    registerComponent(ComponentKind::Stop, stop, rectIcon, "Stop", sd, in, noWires(), noWires());
}

void Module(const SD& sd, const Signal& in, const Signal& out) { Module(sd, "Module", in, out); }

// The macro's box: the components inside drive its outputs too.
void Module(const SD& sd, const char* tag, const Signal& in, const Signal& out) {
    ComponentRecord r(ComponentKind::Module, tag, sd);
    r.icon = rectIcon;
    r.outputOverloadable = true;
    r.dataIn = &in;
    r.out = &out;
    registerComponent(r);
}

void Space(const SD& sd) {
    registerComponent(ComponentKind::Space, nullptr, spaceIcon, "", sd, noWires(), noWires(),
                      noWires());
}

// =============================================================================
// Probes

// A probe watches its wires as data inputs, so each change calls its drawing.
static void placeProbe(ComponentKind kind, void (*drawDynamic)(int), const string& decal,
                       const SD& sd, const Signal& in) {
    ComponentRecord r(kind, decal.c_str(), sd);
    r.icon = circleIcon;
    r.drawDynamic = drawDynamic;
    r.dataIn = &in;
    registerComponent(r);
}

// One probe per wire, highest position first, with a Space between
// partitions of the given sizes (the last size repeating).
static void placeProbes(ComponentKind kind, const SD& sd, const Signal& in, const string& label,
                        const int numberOfPartitions, const int* partitionSize) {
    if (numberOfPartitions > 0 && !partitionSize)
        lengthError(string("ERROR--Partitioned Probe at ") + sd.graphicPosition +
                    " with no partitionSize list," + " in.length = " + std::to_string(in.length) +
                    " -- can't continue.");
    int p = 0, n = 0;
    for (int b = in.length - 1; b >= 0; b--) {
        if (numberOfPartitions > 0) {
            int size = partitionSize[p < numberOfPartitions ? p : numberOfPartitions - 1];
            if (n == size) {
                Space(sd);
                p++;
                n = 0;
            }
        }
        const Signal wire = in[b];
        placeProbe(kind, probe, label.empty() ? string(bundleName(wire)) : label, sd, wire);
        n++;
    }
}

void Probe(const SD& sd, const Signal& in, const string& label, const int numberOfPartitions,
           const int* partitionSize) {
    placeProbes(ComponentKind::Probe, sd, in, label, numberOfPartitions, partitionSize);
}

// The probes stand side by side in sub-cells "1z", "1y", ... of sd's cell,
// bit 0 at the right, at sd's own level.
void ProbeH(const SD& sd, const Signal& in, const string& label) {
    SD cell(sd, "1z", nullptr);
    cell.graphicLevel--;
    char* last = cell.graphicPosition + std::string(cell.graphicPosition).size() - 1;
    for (int b = 0; b < in.length; b++) {
        const string name =
            label.empty() || in.length == 1 ? label : label + "[" + std::to_string(b) + "]";
        placeProbes(ComponentKind::ProbeH, cell, in[b], name, 0, nullptr);
        --*last;
    }
}

// A byte probe shows exactly eight wires, in one pane.
static void placeByteProbe(ComponentKind kind, const char* name, void (*drawDynamic)(int),
                           const SD& sd, const Signal& in, const string& label) {
    if (in.length != 8)
        lengthError(string("ERROR -- ") + name + " at " + sd.graphicPosition +
                    " length error:  in.length = " + std::to_string(in.length));
    placeProbe(kind, drawDynamic, label.empty() ? string(bundleName(in)) : label, sd, in);
}

void ProbeByte(const SD& sd, const Signal& in, const string& label) {
    placeByteProbe(ComponentKind::ProbeByte, "ProbeByte", probebyte, sd, in, label);
}

void ProbeByteH(const SD& sd, const Signal& in, const string& label) {
    placeByteProbe(ComponentKind::ProbeByteH, "ProbeByteH", probebyteh, sd, in, label);
}

// =============================================================================
// Tri-state buffer

// Its output may be shared: other buffers drive the same wire.
void Tsb(const SD& sd, const Signal& in, const Signal& control, const Signal& out) {
    if (control.length != 1 || in.length != 1 || out.length != 1)
        lengthError(string("ERROR -- Tsb (Tri-state-buffer) at ") + sd.graphicPosition +
                    " length error: " + " control.length = " + std::to_string(control.length) +
                    lengths("in.length", in.length, "out.length", out.length));
    ComponentRecord r(ComponentKind::Tsb, "Tsb", sd);
    r.evaluate = tsb;
    r.icon = tsbIcon;
    r.outputOverloadable = true;
    r.dataIn = &in;
    r.controlIn = &control;
    r.out = &out;
    registerComponent(r);
}
