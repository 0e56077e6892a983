// BasicEvaluators -- evaluators and handlers of the basic components. They read the
// present levels and request new ones with delays 7 (XXX) and 10 (level).

#include "components/BasicEvaluators.h"

#include <cassert>
#include <cstdlib>
#include <iostream>

#include "components/LevelHelpers.h"
#include "display/DisplayPhase.h"
#include "display/Panes.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"

static const int quickTime = 7;
static const int lazyTime = 10;

// Requests sv on the component's first output.
static inline void drive(int cind, SignalValue sv) {
    phaseFour->signalTransition(phaseTwo->outputs[cind][0], sv, quickTime, lazyTime);
}

static inline SignalValue lower(SignalValue a, SignalValue b) { return a < b ? a : b; }
static inline SignalValue higher(SignalValue a, SignalValue b) { return a > b ? a : b; }

// Binary inverse: ONE -> ZERO, ZERO -> ONE, anything else -> XXX.
// With ZERO = 0 and ONE = 4, a definite level has no bit but 4 set, and
// flipping that bit inverts it.
static inline SignalValue inverse(SignalValue sv) {
    return (sv & ~4) == 0 ? static_cast<SignalValue>(sv ^ 4) : XXX;
}

// =============================================================================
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
    phaseFour->signalTransition(w[n], sv, quickTime, lazyTime);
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
        drive(cind, minimumOfData(cind));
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
        drive(cind, maximumOfData(cind));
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
        drive(cind, inverse(minimumOfData(cind)));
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
        drive(cind, inverse(maximumOfData(cind)));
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
        drive(cind, parityOfData(cind));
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
        drive(cind, inverse(parityOfData(cind)));
    }
}

void iand(int cind) { drive(cind, complementedMinimum(cind)); }
void inand(int cind) { drive(cind, complement(complementedMinimum(cind))); }
void cior(int cind) { drive(cind, complementedMaximum(cind)); }
void cinor(int cind) { drive(cind, complement(complementedMaximum(cind))); }
void multiLevelCompare(int cind) {
    drive(cind, dataLevel(cind, 0) == dataLevel(cind, 1) ? ONE : ZERO);
}

// =============================================================================
// Tri-state buffer: it never requests XXX or UNINITIALIZED.
//   control  data                     requested
//   ONE      ONE                      ONE
//   ONE      ZERO                     ZERO
//   ONE      UNINITIALIZED/XXX/HIZ    HIZ
//   other    any                      HIZ

void tsb(int cind) {
    const SignalValue d = dataLevel(cind, 0), c = controlLevel(cind, 0);
    const SignalValue sv = c == ONE && (d == ONE || d == ZERO) ? d : HIZ;
    phaseFour->tsbSignalTransition(cind, phaseTwo->outputs[cind][0], sv, quickTime, lazyTime);
}

// =============================================================================
// Stimuli and control. The init level is the present level of the constant
// wire whose serial number is the last integer parameter.

static SignalValue initLevel(int cind, int parameter) {
    return level(phaseTwo->integerParameters[cind][parameter]);
}

// state 0 -> drive init, state 1;  state 1 -> drive complement, state 0
void toggleSwitch(int cind) {
    int& state = phaseTwo->state[cind];
    SignalValue init = initLevel(cind, 0);
    if (state == 0) {
        drive(cind, init);
        state = 1;
    } else if (state == 1) {
        drive(cind, complement(init));
        state = 0;
    }
}

void switchPane(int cind) {
    const ScreenTile& t = phaseTwo->tile[cind];
    drawPane(t.x, t.y, t.w, t.h, level(phaseTwo->outputs[cind][0]), false, 0.25f);
}

// state 0 -> drive init, state 1 (the start)
// state 1 -> drive the complement, and init again after duration (a pulse)
void togglePulser(int cind) {
    int& state = phaseTwo->state[cind];
    const int duration = phaseTwo->integerParameters[cind][0];
    SignalValue init = initLevel(cind, 1);
    if (state == 0) {
        drive(cind, init);
        state = 1;
    } else if (state == 1) {
        drive(cind, complement(init));
        phaseFour->altSignalTransition(phaseTwo->outputs[cind][0], init, duration);
    }
}

// Once per run: init from time 10, the complement from time + 9.
void powerOn(int cind) {
    int& state = phaseTwo->state[cind];
    if (state != 0) return;
    const int time = phaseTwo->integerParameters[cind][0];
    SignalValue init = initLevel(cind, 1);
    drive(cind, init);
    phaseFour->altSignalTransition(phaseTwo->outputs[cind][0], complement(init), time);
    state = 1;
}

// off = init level, on = its complement; each step waits for the previous
// level to settle on the output:
//   0 -> drive off                                    -> 1 (and go on to 1)
//   1 + output off -> on after offset                 -> 2
//   2 + output on  -> off after duration              -> 3
//   3 + output off -> on after period - duration      -> 2
void clock(int cind) {
    int& state = phaseTwo->state[cind];
    const int* parameter = phaseTwo->integerParameters[cind];
    const int duration = parameter[0], offset = parameter[1], period = parameter[2];
    const int out = phaseTwo->outputs[cind][0];
    SignalValue off = initLevel(cind, 3), on = complement(off);
    SignalValue now = level(out);
    switch (state) {
    case 0:  // start: settle at off first, then as in state 1
        drive(cind, off);
        state = 1;
        [[fallthrough]];
    case 1:  // waiting for off
        if (now == off) {
            phaseFour->altSignalTransition(out, on, offset);
            state = 2;
        }
        break;
    case 2:  // on phase: back to off after duration
        if (now == on) {
            phaseFour->altSignalTransition(out, off, duration);
            state = 3;
        }
        break;
    case 3:  // off phase: on again after period - duration
        if (now == off) {
            phaseFour->altSignalTransition(out, on, period - duration);
            state = 2;
        }
        break;
    }
}

void stop(int cind) {
    if (dataLevel(cind, 0) == ONE) done = 1;
}

// =============================================================================
// Probes

void probe(int cind) {
    const SignalValue sv = dataLevel(cind, 0);
    if (phaseFive->windexPointer->hasDisplay()) {
        const ScreenTile& t = phaseTwo->tile[cind];
        drawPane(t.x, t.y, t.w, t.h, sv, true, 0.25f);
    } else {
        std::cerr << "Time = " << phaseFour->time << "  Probe for " << phaseTwo->decal[cind]
                  << " at " << phaseTwo->rcpos[cind] << "  Value = " << signalValueName(sv)
                  << std::endl;
    }
}

// The eight levels, data wire 0 last, so it is drawn at the bottom (or right).
// The constructors let only eight-wire bundles through.
static void byteLevels(int cind, SignalValue sv[8]) {
    assert(phaseTwo->numberOfDataInputs[cind] == 8 && "a byte probe watches eight wires");
    for (int i = 0; i < 8; i++) sv[7 - i] = dataLevel(cind, i);
}

// Without a display a byte probe writes one line like the one-wire probe's,
// its eight levels as the letters that test scripts use, data wire 7 first:
// "Value = 0010ZUX1".
static void reportByte(int cind, const SignalValue sv[8]) {
    char letters[9];
    for (int i = 0; i < 8; i++) letters[i] = "0UXZ1"[sv[i]];  // in the order of SignalValue
    letters[8] = '\0';
    std::cerr << "Time = " << phaseFour->time << "  Probe for " << phaseTwo->decal[cind] << " at "
              << phaseTwo->rcpos[cind] << "  Value = " << letters << std::endl;
}

void probebyte(int cind) {
    SignalValue sv[8];
    byteLevels(cind, sv);
    if (phaseFive->windexPointer->hasDisplay()) {
        const ScreenTile& t = phaseTwo->tile[cind];
        drawPane_byte(t.x, t.y, t.w, t.h, sv, true, 0.25f);
    } else {
        reportByte(cind, sv);
    }
}

void probebyteh(int cind) {
    SignalValue sv[8];
    byteLevels(cind, sv);
    if (phaseFive->windexPointer->hasDisplay()) {
        const ScreenTile& t = phaseTwo->tile[cind];
        drawPane_byte_h(t.x, t.y, t.w, t.h, sv, true, 0.25f);
    } else {
        reportByte(cind, sv);
    }
}
