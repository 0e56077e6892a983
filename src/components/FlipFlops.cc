// FlipFlops -- the flip-flops and the clock gate: constructors and evaluators,
// small state machines kept in state[cind]; delays 13 (XXX) and 17 (level).

#include "components/FlipFlops.h"

#include "ssiPh1.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "display/IconShapes.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

// =============================================================================
// Evaluators

// Inputs R, C, D, S (elements 0-3); output Q:
//   state  R     S     C     next  Q
//   0      -     -     -     1     XXX (inputs not looked at)
//   1      ZERO  ZERO  ZERO  2     -
//   2      ZERO  ZERO  ONE   1     D, whatever its level
//   any    ZERO  ONE   -     1     ONE (set)
//   any    ONE   ZERO  -     1     ZERO (reset)
// Any other R, S (both ONE, or either undefined) changes nothing.
void dff(int cind) {
    int& state = phaseTwo->state[cind];
    bool setOutput = false;
    SignalValue q = XXX;
    if (state == 0) {
        state = 1;
        setOutput = true;
    } else {
        const SignalValue r = dataLevel(cind, 0), c = dataLevel(cind, 1), d = dataLevel(cind, 2),
                          s = dataLevel(cind, 3);
        if (r == ZERO && s == ZERO) {
            if (state == 1 && c == ZERO) {  // the clock is low: arm
                state = 2;
            } else if (state == 2 && c == ONE) {  // rising edge: take D
                state = 1;
                q = d;
                setOutput = true;
            }
        } else if (r == ZERO && s == ONE) {
            state = 1;
            q = ONE;
            setOutput = true;
        } else if (r == ONE && s == ZERO) {
            state = 1;
            q = ZERO;
            setOutput = true;
        }
    }
    if (setOutput) drive(cind, 0, q, largerDelays);
}

// Inputs R, K, C, J, S (elements 0-4); outputs QP, Q (QP driven first).
// With R and S both ZERO the clock's rise samples J and K, its fall acts:
//   state  C     J, K at the rise             next  Q, QP
//   0      -     -                            1     XXX, XXX (inputs not looked at)
//   1      ZERO                               2
//   2      ONE   ZERO, ONE                    3
//   2      ONE   ONE, ZERO                    4
//   2      ONE   ONE, ONE and Q ZERO          4
//   2      ONE   ONE, ONE and Q ONE           3
//   2      ONE   ONE, ONE and Q undefined     5
//   2      ONE   ZERO, ZERO                   1
//   2      ONE   either undefined             5
//   3      ZERO                               2     ZERO, ONE
//   4      ZERO                               2     ONE, ZERO
//   5      ZERO                               2     XXX, XXX
// R ZERO, S ONE sets (Q ONE, QP ZERO) and R ONE, S ZERO resets (Q ZERO,
// QP ONE) at once, both to state 1; any other R, S changes nothing.
void jkff(int cind) {
    int& state = phaseTwo->state[cind];
    bool setOutput = false;
    SignalValue q = XXX, qp = XXX;
    if (state == 0) {
        state = 1;
        setOutput = true;
    } else {
        const SignalValue r = dataLevel(cind, 0), k = dataLevel(cind, 1), c = dataLevel(cind, 2),
                          j = dataLevel(cind, 3), s = dataLevel(cind, 4);
        if (r == ZERO && s == ZERO) {
            switch (state) {
            case 1:  // waiting for the clock to be low
                if (c == ZERO) state = 2;
                break;
            case 2:  // the next ONE is a rising edge: sample J and K
                if (c != ONE) break;
                if (j == ZERO && k == ONE) {
                    state = 3;
                } else if (j == ONE && k == ZERO) {
                    state = 4;
                } else if (j == ONE && k == ONE) {
                    const SignalValue now = outputLevel(cind, 1);
                    state = now == ZERO ? 4 : now == ONE ? 3 : 5;
                } else if (j == ZERO && k == ZERO) {
                    state = 1;
                } else {
                    state = 5;
                }
                break;
            case 3:  // falling edge resets
            case 4:  // falling edge sets
            case 5:  // falling edge makes both unknown
                if (c != ZERO) break;
                q = state == 3 ? ZERO : state == 4 ? ONE : XXX;
                qp = state == 3 ? ONE : state == 4 ? ZERO : XXX;
                state = 2;
                setOutput = true;
                break;
            }
        } else if (r == ZERO && s == ONE) {
            state = 1;
            q = ONE;
            qp = ZERO;
            setOutput = true;
        } else if (r == ONE && s == ZERO) {
            state = 1;
            q = ZERO;
            qp = ONE;
            setOutput = true;
        }
    }
    if (setOutput) {
        drive(cind, 0, qp, largerDelays);
        drive(cind, 1, q, largerDelays);
    }
}

// Inputs C, E (elements 0, 1); output GC. States 0 to 2 fall through within
// one evaluation; GC is driven with the last level given to it:
//   state  condition          next  GC
//   0      -                  1     UNINITIALIZED, then go on as state 1
//   1      E ZERO or ONE      2     ZERO, then go on as state 2
//   2      C ONE, E ONE       4     ONE
//   2      C ONE, E other     3     (as left above)
//   3      C ZERO             2     (stays ZERO, not driven)
//   4      C ZERO             2     ZERO
// E is looked at only when the clock rises, so only whole pulses pass.
void gate(int cind) {
    int& state = phaseTwo->state[cind];
    const SignalValue c = dataLevel(cind, 0), e = dataLevel(cind, 1);
    bool setOutput = false;
    SignalValue gc = ZERO;
    switch (state) {
    case 0:  // first evaluation
        gc = UNINITIALIZED;
        setOutput = true;
        state = 1;
        [[fallthrough]];
    case 1:  // waiting for a defined enable
        if (!definite(e)) break;
        gc = ZERO;
        setOutput = true;
        state = 2;
        [[fallthrough]];
    case 2:  // armed: the clock's rise decides the pulse
        if (c == ONE && e == ONE) {
            gc = ONE;
            setOutput = true;
            state = 4;
        } else if (c == ONE) {
            state = 3;
        }
        break;
    case 3:  // clock high, gate closed
        if (c == ZERO) state = 2;
        break;
    case 4:  // clock high, gate open
        if (c == ZERO) {
            gc = ZERO;
            setOutput = true;
            state = 2;
        }
        break;
    }
    if (setOutput) drive(cind, 0, gc, largerDelays);
}

}  // namespace tessarel

using namespace tessarel;

// =============================================================================
// Constructors

void Dff(const SD& sd, const Signal& in, const Signal& out) {
    checkLengths("Dff", sd, in, out, 4, 1);
    registerComponent(ComponentKind::Dff, dff, rectIcon, "Dff", sd, in, noWires(), out);
}

void Jkff(const SD& sd, const Signal& in, const Signal& out) {
    checkLengths("Jkff", sd, in, out, 5, 2);
    registerComponent(ComponentKind::Jkff, jkff, rectIcon, "Jkff", sd, in, noWires(), out);
}

void Gate(const SD& sd, const Signal& in, const Signal& out) {
    checkLengths("Gate", sd, in, out, 2, 1);
    registerComponent(ComponentKind::Gate, gate, rectIcon, "Gate", sd, in, noWires(), out);
}
