// Gates -- the logic gates: constructors and evaluators. A gate requests its output
// with delays 7 (XXX) and 10 (level).

#include "components/Gates.h"

#include <cassert>
#include <string>

#include "ssiPh1.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "display/IconShapes.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

using std::string;

static inline SignalValue lower(SignalValue a, SignalValue b) { return a < b ? a : b; }
static inline SignalValue higher(SignalValue a, SignalValue b) { return a > b ? a : b; }

// Binary inverse: ONE -> ZERO, ZERO -> ONE, anything else -> XXX.
// With ZERO = 0 and ONE = 4, a definite level has no bit but 4 set, and
// flipping that bit inverts it.
static inline SignalValue inverse(SignalValue sv) {
    return (sv & ~4) == 0 ? static_cast<SignalValue>(sv ^ 4) : XXX;
}

// =============================================================================
// Constructors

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

// =============================================================================
// Evaluators

// Gates. With the level order ZERO < UNINITIALIZED < XXX < HIZ < ONE:
//   and   minimum of the inputs             (no inputs: ONE)
//   or    maximum of the inputs             (no inputs: ZERO)
//   not   inverse of input 0
//   nand  inverse of the minimum            nor   inverse of the maximum
//   xor   parity of the ONEs; XXX at the first input that is neither ZERO nor ONE
//   xnor  inverse of xor
//   iand  minimum of the true (control) inputs and the complemented (data) inputs
//   inand complement of iand                cior  maximum of the same
//   cinor complement of cior
//   multiLevelCompare  ONE when inputs 0 and 1 hold the same level, else ZERO

static SignalValue minimumOfData(int cind) {
    SignalValue v = ONE;
    for (int k = 0; k < phaseTwo->numberOfDataInputs[cind]; k++) v = lower(v, dataLevel(cind, k));
    return v;
}

static SignalValue maximumOfData(int cind) {
    SignalValue v = ZERO;
    for (int k = 0; k < phaseTwo->numberOfDataInputs[cind]; k++) v = higher(v, dataLevel(cind, k));
    return v;
}

static SignalValue parityOfData(int cind) {
    SignalValue v = ZERO;
    for (int k = 0; k < phaseTwo->numberOfDataInputs[cind]; k++) {
        SignalValue in = dataLevel(cind, k);
        if (in == ONE)
            v = v == ZERO ? ONE : ZERO;
        else if (in != ZERO)
            return XXX;
    }
    return v;
}

static SignalValue complementedMinimum(int cind) {
    SignalValue v = ONE;
    for (int k = 0; k < phaseTwo->numberOfControlInputs[cind]; k++)
        v = lower(v, controlLevel(cind, k));
    for (int k = 0; k < phaseTwo->numberOfDataInputs[cind]; k++)
        v = lower(v, complement(dataLevel(cind, k)));
    return v;
}

static SignalValue complementedMaximum(int cind) {
    SignalValue v = ZERO;
    for (int k = 0; k < phaseTwo->numberOfDataInputs[cind]; k++)
        v = higher(v, complement(dataLevel(cind, k)));
    for (int k = 0; k < phaseTwo->numberOfControlInputs[cind]; k++)
        v = higher(v, controlLevel(cind, k));
    return v;
}

// Gates of one and two inputs, nearly every gate of a netlist, are
// evaluated without the loops above: the same rules on the levels a and b of
// data inputs 0 and 1, in the tables above each gate. Levels outside the
// five (a constant wire may carry one) go through the same comparisons
// either way, so they give the same results.
//
// The plain gates (and, or, not, nand, nor, xor, xnor) have no control
// inputs, so in the connection block a gate's output comes right after its
// n data inputs: w[0..n-1] are the inputs and w[n] the output, all read
// through the one pointer w = gateWires(cind, n).
static inline const int* gateWires(int cind, int n) {
    const int* w = phaseTwo->dataInputs[cind];
    assert(phaseTwo->numberOfControlInputs[cind] == 0 && w + n == phaseTwo->outputs[cind] &&
           "a gate's output follows its data inputs");
    (void)n;
    return w;
}

// Requests sv on the output of a gate of n inputs.
static inline void driveGate(const int* w, int n, SignalValue sv) {
    phaseFour->signalTransition(w[n], sv, gateDelays.quick, gateDelays.lazy);
}

// Both levels definite: neither has a bit set but bit 2 (ONE = 4, ZERO = 0).
static inline bool bothDefinite(SignalValue a, SignalValue b) { return ((a | b) & ~4) == 0; }

// and, two inputs: lower(a, b); one input (a buffer): lower(ONE, a), which
// is a for each of the five levels.
//   a \ b    ZERO  UNINIT  XXX     HIZ     ONE
//   ZERO     ZERO  ZERO    ZERO    ZERO    ZERO
//   UNINIT   ZERO  UNINIT  UNINIT  UNINIT  UNINIT
//   XXX      ZERO  UNINIT  XXX     XXX     XXX
//   HIZ      ZERO  UNINIT  XXX     HIZ     HIZ
//   ONE      ZERO  UNINIT  XXX     HIZ     ONE
void and_(int cind) {
    const int n = phaseTwo->numberOfDataInputs[cind];
    if (n == 2) {
        const int* w = gateWires(cind, 2);
        driveGate(w, 2, lower(level(w[0]), level(w[1])));
    } else if (n == 1) {
        const int* w = gateWires(cind, 1);
        driveGate(w, 1, lower(ONE, level(w[0])));
    } else {
        drive(cind, 0, minimumOfData(cind), gateDelays);
    }
}

// or, two inputs: higher(a, b).
//   a \ b    ZERO    UNINIT  XXX  HIZ  ONE
//   ZERO     ZERO    UNINIT  XXX  HIZ  ONE
//   UNINIT   UNINIT  UNINIT  XXX  HIZ  ONE
//   XXX      XXX     XXX     XXX  HIZ  ONE
//   HIZ      HIZ     HIZ     HIZ  HIZ  ONE
//   ONE      ONE     ONE     ONE  ONE  ONE
void or_(int cind) {
    if (phaseTwo->numberOfDataInputs[cind] == 2) {
        const int* w = gateWires(cind, 2);
        driveGate(w, 2, higher(level(w[0]), level(w[1])));
    } else {
        drive(cind, 0, maximumOfData(cind), gateDelays);
    }
}

// not: inverse(a).
void not_(int cind) {
    const int* w = gateWires(cind, 1);
    driveGate(w, 1, inverse(level(w[0])));
}

// nand, two inputs: inverse(lower(a, b)).
//   a \ b    ZERO  UNINIT  XXX  HIZ  ONE
//   ZERO     ONE   ONE     ONE  ONE  ONE
//   UNINIT   ONE   XXX     XXX  XXX  XXX
//   XXX      ONE   XXX     XXX  XXX  XXX
//   HIZ      ONE   XXX     XXX  XXX  XXX
//   ONE      ONE   XXX     XXX  XXX  ZERO
void nand(int cind) {
    if (phaseTwo->numberOfDataInputs[cind] == 2) {
        const int* w = gateWires(cind, 2);
        driveGate(w, 2, inverse(lower(level(w[0]), level(w[1]))));
    } else {
        drive(cind, 0, inverse(minimumOfData(cind)), gateDelays);
    }
}

// nor, two inputs: inverse(higher(a, b)).
//   a \ b    ZERO  UNINIT  XXX  HIZ  ONE
//   ZERO     ONE   XXX     XXX  XXX  ZERO
//   UNINIT   XXX   XXX     XXX  XXX  ZERO
//   XXX      XXX   XXX     XXX  XXX  ZERO
//   HIZ      XXX   XXX     XXX  XXX  ZERO
//   ONE      ZERO  ZERO    ZERO ZERO ZERO
void nor(int cind) {
    if (phaseTwo->numberOfDataInputs[cind] == 2) {
        const int* w = gateWires(cind, 2);
        driveGate(w, 2, inverse(higher(level(w[0]), level(w[1]))));
    } else {
        drive(cind, 0, inverse(maximumOfData(cind)), gateDelays);
    }
}

// xor, two inputs: ONE when one of a and b is ONE and the other ZERO, ZERO
// when both are ONE or both ZERO, XXX as soon as one is neither; for
// definite levels (ZERO = 0, ONE = 4) that is a ^ b.
//   a \ b    ZERO  ONE   other
//   ZERO     ZERO  ONE   XXX
//   ONE      ONE   ZERO  XXX
//   other    XXX   XXX   XXX
void xor_(int cind) {
    if (phaseTwo->numberOfDataInputs[cind] == 2) {
        const int* w = gateWires(cind, 2);
        const SignalValue a = level(w[0]), b = level(w[1]);
        driveGate(w, 2, bothDefinite(a, b) ? static_cast<SignalValue>(a ^ b) : XXX);
    } else {
        drive(cind, 0, parityOfData(cind), gateDelays);
    }
}

// xnor, two inputs: the inverse of xor, a ^ b ^ ONE for definite levels.
//   a \ b    ZERO  ONE   other
//   ZERO     ONE   ZERO  XXX
//   ONE      ZERO  ONE   XXX
//   other    XXX   XXX   XXX
void xnor(int cind) {
    if (phaseTwo->numberOfDataInputs[cind] == 2) {
        const int* w = gateWires(cind, 2);
        const SignalValue a = level(w[0]), b = level(w[1]);
        driveGate(w, 2, bothDefinite(a, b) ? static_cast<SignalValue>(a ^ b ^ ONE) : XXX);
    } else {
        drive(cind, 0, inverse(parityOfData(cind)), gateDelays);
    }
}

void iand(int cind) { drive(cind, 0, complementedMinimum(cind), gateDelays); }
void inand(int cind) { drive(cind, 0, complement(complementedMinimum(cind)), gateDelays); }
void cior(int cind) { drive(cind, 0, complementedMaximum(cind), gateDelays); }
void cinor(int cind) { drive(cind, 0, complement(complementedMaximum(cind)), gateDelays); }
void multiLevelCompare(int cind) {
    drive(cind, 0, dataLevel(cind, 0) == dataLevel(cind, 1) ? ONE : ZERO, gateDelays);
}

}  // namespace tessarel

using namespace tessarel;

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
