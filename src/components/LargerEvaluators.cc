// LargerEvaluators -- evaluators of the larger components; delays 13 (XXX) and 17 (level).

#include "components/LargerEvaluators.h"

#include <iostream>

#include "components/LevelHelpers.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"

static const int quickTime = 13;
static const int lazyTime = 17;

static inline void drive(int cind, int j, SignalValue sv) {
    phaseFour->signalTransition(phaseTwo->outputs[cind][j], sv, quickTime, lazyTime);
}

// Output j follows data element k*w + j of the selected group k; an
// undefined select wire gives XXX on every output.
void mux(int cind) {
    const int width = phaseTwo->numberOfOutputs[cind];
    const int portAddress =
        integerFromSignals(phaseTwo->numberOfControlInputs[cind], phaseTwo->controlInputs[cind]);
    for (int j = 0; j < width; j++)
        drive(cind, j,
              portAddress < 0 ? XXX : level(phaseTwo->dataInputs[cind][portAddress * width + j]));
}

// enable ZERO           -> every output ZERO
// enable ONE, data k    -> output k ONE, the others ZERO
// anything else         -> every output XXX
void decoder(int cind) {
    const SignalValue enable = level(phaseTwo->controlInputs[cind][0]);
    int inputValue = -1;
    if (enable == ONE)
        inputValue =
            integerFromSignals(phaseTwo->numberOfDataInputs[cind], phaseTwo->dataInputs[cind]);
    for (int j = 0; j < phaseTwo->numberOfOutputs[cind]; j++) {
        SignalValue sv = XXX;
        if (enable == ZERO)
            sv = ZERO;
        else if (enable == ONE && inputValue >= 0)
            sv = j == inputValue ? ONE : ZERO;
        drive(cind, j, sv);
    }
}

// The highest-numbered ONE input wins. Any undefined input: every output
// XXX; no ONE at all: every output ZERO, valid included.
void encoder(int cind) {
    const int n = phaseTwo->numberOfDataInputs[cind];
    const int outs = phaseTwo->numberOfOutputs[cind];  // the number's wires, then valid
    bool inputValid = true, found = false;
    int foundPosition = 0;
    for (int i = n - 1; i >= 0; i--) {
        SignalValue sv = level(phaseTwo->dataInputs[cind][i]);
        if (sv == ONE) {
            if (inputValid && !found) {
                found = true;
                foundPosition = i;
            }
        } else if (sv != ZERO) {
            inputValid = false;
        }
    }
    if (!inputValid || !found) {
        for (int j = 0; j < outs; j++) drive(cind, j, inputValid ? ZERO : XXX);
        return;
    }
    drive(cind, outs - 1, ONE);
    for (int j = 0; j < outs - 1; j++) drive(cind, j, (foundPosition >> j) & 1 ? ONE : ZERO);
}

// =============================================================================
// Arithmetic, counting, flip-flops, registers and output devices

static inline bool definite(SignalValue sv) { return sv == ZERO || sv == ONE; }

// One bit of the ripple, a and b from the two numbers, c the carry in:
//   a, b, c all ZERO or ONE    -> sum ONE for an odd number of ONEs, else ZERO
//   any of them undefined      -> sum XXX
//   two or three of them ONE   -> carry ONE
//   two or three of them ZERO  -> carry ZERO
//   otherwise                  -> carry XXX
// Two defined inputs that agree decide the carry whatever the third holds.
// The carry out of the top bit is dropped.
void adder(int cind) {
    const int bitWidth = phaseTwo->integerParameters[cind][0];
    SignalValue cin = ZERO;
    for (int bit = 0; bit < bitWidth; bit++) {
        const SignalValue in[3] = {dataLevel(cind, bit), dataLevel(cind, bitWidth + bit), cin};
        int ones = 0, zeros = 0;
        for (SignalValue sv : in) {
            ones += sv == ONE;
            zeros += sv == ZERO;
        }
        drive(cind, bit, ones + zeros == 3 ? (ones % 2 ? ONE : ZERO) : XXX);
        cin = ones >= 2 ? ONE : zeros >= 2 ? ZERO : XXX;
    }
}

// Bit by bit from bit 0, while a carry comes in:
//   ONE        -> ZERO, the carry goes on
//   ZERO       -> ONE, the carry ends
//   undefined  -> XXX, the carry is taken to go on
// Once the carry has ended, every bit passes as it is, whatever its level.
void increment(int cind) {
    bool carry = true;
    for (int bit = 0; bit < phaseTwo->numberOfOutputs[cind]; bit++) {
        const SignalValue in = dataLevel(cind, bit);
        SignalValue out = in;
        if (carry) {
            out = in == ONE ? ZERO : in == ZERO ? ONE : XXX;
            carry = in != ZERO;
        }
        drive(cind, bit, out);
    }
}

// Adds one to the count read back from the outputs. An output still in
// transition spoils the count: the counter then waits for a clear.
static void countUp(int cind) {
    int& state = phaseTwo->state[cind];
    for (int bit = 0; bit < phaseTwo->numberOfOutputs[cind]; bit++) {
        const SignalValue sv = outputLevel(cind, bit);
        if (!definite(sv)) {
            std::cerr << "Counter clocked when the count is in transition" << std::endl;
            state = 0;
            return;
        }
        drive(cind, bit, sv == ZERO ? ONE : ZERO);
        if (sv == ZERO) break;
    }
    state = 2;
}

// Input 0 is the clock, input 1 the clear (active ZERO):
//   state  condition                 next  action
//   0      clear ZERO                1     clear the count
//   1      clear ONE                 2
//   2      clear ZERO                1     clear the count
//   2      clock ONE                 3
//   3      clear ZERO                1     clear the count
//   3      clock ZERO                2     count up (0 if the count is in transition)
// Anything else changes nothing. Only state 1 needs clear exactly ONE.
void counter(int cind) {
    int& state = phaseTwo->state[cind];
    const SignalValue clockLevel = dataLevel(cind, 0), clearLevel = dataLevel(cind, 1);
    bool needsClearing = false;
    switch (state) {
    case 0:  // after a start, a restart or a spoilt count
        if (clearLevel == ZERO) {
            state = 1;
            needsClearing = true;
        }
        break;
    case 1:  // cleared
        if (clearLevel == ONE) state = 2;
        break;
    case 2:  // armed
        if (clearLevel == ZERO) {
            state = 1;
            needsClearing = true;
        } else if (clockLevel == ONE) {
            state = 3;
        }
        break;
    case 3:  // clock high: its fall counts
        if (clearLevel == ZERO) {
            state = 1;
            needsClearing = true;
        } else if (clockLevel == ZERO) {
            countUp(cind);
        }
        break;
    }
    if (needsClearing)
        for (int bit = 0; bit < phaseTwo->numberOfOutputs[cind]; bit++) drive(cind, bit, ZERO);
}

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
    if (setOutput) drive(cind, 0, q);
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
        drive(cind, 0, qp);
        drive(cind, 1, q);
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
    if (setOutput) drive(cind, 0, gc);
}

// The write strobe of the register and the output devices, C the strobe
// and E the enable:
//   state  condition          next  action
//   0      -                  1     go on as state 1
//   1      E ZERO or ONE      2     none in this evaluation
//   2      C ONE, E ONE       4     act (returns true)
//   2      C ONE, E other     3
//   3, 4   C ZERO             2
// So the device acts once per rise of C seen while armed, with E taken at
// that moment; E must have been defined once before any rise counts.
static bool strobed(int cind, SignalValue c, SignalValue e) {
    int& state = phaseTwo->state[cind];
    switch (state) {
    case 0:  // first evaluation
        state = 1;
        [[fallthrough]];
    case 1:  // waiting for a defined enable
        if (definite(e)) state = 2;
        return false;
    case 2:  // armed
        if (c == ONE && e == ONE) {
            state = 4;
            return true;
        }
        if (c == ONE) state = 3;
        return false;
    case 3:  // strobe high, nothing done
    case 4:  // strobe high, done
        if (c == ZERO) state = 2;
        return false;
    }
    return false;
}

// Controls: write (0), enable (1). A load copies every data level, whatever
// it is; the outputs stay UNINITIALIZED until the first load.
void enabledRegister(int cind) {
    if (!strobed(cind, controlLevel(cind, 0), controlLevel(cind, 1))) return;
    for (int bit = 0; bit < phaseTwo->numberOfOutputs[cind]; bit++)
        drive(cind, bit, dataLevel(cind, bit));
}

// Controls: W write (0), E enable (1), S set (2), C clear (3). Clear is C ONE
// with S ZERO, set is C ZERO with S ONE; anything else is neither.
//   state  condition               next  writes
//   0      -                       1     all cells XXX
//   1      clear                   2     all cells ZERO
//   1      set                     2     all cells ONE
//   1      C, S, W all ZERO        3
//   2      C, S, W all ZERO        3
//   3      clear                   2     all cells ZERO
//   3      set                     2     all cells ONE
//   3      W ONE, E ONE            4     bitIn into the write-addressed cell
//   3      W ONE, E other          4
//   4      W ZERO                  3
//   4      clear                   4     all cells ZERO
//   4      set                     4     all cells ONE
// "All cells" includes the read bit. The read bit is driven on every
// evaluation: with what was just written when that reached the read-addressed
// cell, else with that cell's present level; XXX for an undefined read address.
void bitAddressibleRegister(int cind) {
    enum Writes { none, allCells, oneCell };
    int& state = phaseTwo->state[cind];
    const int n = (phaseTwo->numberOfDataInputs[cind] - 1) / 2;
    const int bitOut = phaseTwo->numberOfOutputs[cind] - 1;
    const SignalValue w = controlLevel(cind, 0), e = controlLevel(cind, 1),
                      s = controlLevel(cind, 2), c = controlLevel(cind, 3);
    const bool clear = c == ONE && s == ZERO, set = c == ZERO && s == ONE;
    const bool allLow = c == ZERO && s == ZERO && w == ZERO;
    const int readBitAddress = integerFromSignals(n, phaseTwo->dataInputs[cind]);
    const int writeBitAddress = integerFromSignals(n, phaseTwo->dataInputs[cind] + n);
    Writes setOutput = none;
    SignalValue q = XXX;
    switch (state) {
    case 0:  // first evaluation
        setOutput = allCells;
        state = 1;
        break;
    case 1:  // every cell XXX
    case 3:  // ready
        if (clear || set) {
            q = clear ? ZERO : ONE;
            setOutput = allCells;
            state = 2;
        } else if (state == 1 && allLow) {
            state = 3;
        } else if (state == 3 && w == ONE) {
            if (e == ONE) {
                q = dataLevel(cind, 2 * n);
                setOutput = oneCell;
            }
            state = 4;
        }
        break;
    case 2:  // after a clear or set
        if (allLow) state = 3;
        break;
    case 4:  // write high
        if (w == ZERO) {
            state = 3;
        } else if (clear || set) {
            q = clear ? ZERO : ONE;
            setOutput = allCells;
        }
        break;
    }
    if (setOutput == allCells)
        for (int j = 0; j <= bitOut; j++) drive(cind, j, q);
    if (setOutput == oneCell && writeBitAddress >= 0) drive(cind, writeBitAddress, q);

    SignalValue read = XXX;
    if (setOutput == allCells ||
        (setOutput == oneCell && writeBitAddress >= 0 && writeBitAddress == readBitAddress))
        read = q;
    else if (readBitAddress >= 0)
        read = outputLevel(cind, readBitAddress);
    drive(cind, bitOut, read);
}

// Printed in place of a number that holds a wire neither ZERO nor ONE.
static void printUndefined(const char* kind, int cind) {
    std::cerr << std::endl
              << "ERROR -- " << kind << " component trying to output uninitialized bits "
              << std::endl
              << " or bits in transition."
              << " state = " << phaseTwo->state[cind] << std::endl;
}

// Codes 0-31 as ^ and the letter 64 higher, 32-127 as themselves.
static void printCharacter(int code) {
    if (code < 32)
        std::cerr << '^' << static_cast<char>(code + 64);
    else
        std::cerr << static_cast<char>(code);
}

// Inputs: the code (elements 0-7), C (8), E (9). The code prints as
//   10          a newline
//   0-127       printCharacter: 7 -> ^G, 27 -> ^[, 72 -> H
//   128-255     | and the code - 128 as printCharacter prints it (138 -> |^J)
//   undefined   the error text
void _stderr(int cind) {
    if (!strobed(cind, dataLevel(cind, 8), dataLevel(cind, 9))) return;
    const int code = integerFromSignals(8, phaseTwo->dataInputs[cind]);
    if (code < 0) {
        printUndefined("Stderr", cind);
    } else if (code == 10) {
        std::cerr << std::endl;
    } else if (code < 128) {
        printCharacter(code);
    } else {
        std::cerr << '|';
        printCharacter(code - 128);
    }
}

// Controls: C (0), E (1). The number in decimal and a newline.
void intOut(int cind) {
    if (!strobed(cind, controlLevel(cind, 0), controlLevel(cind, 1))) return;
    const int v =
        integerFromSignals(phaseTwo->numberOfDataInputs[cind], phaseTwo->dataInputs[cind]);
    if (v < 0)
        printUndefined("IntOut", cind);
    else
        std::cerr << v << std::endl;
}

// One hexadecimal digit from up to four wires, or the error text.
static void printHexDigit(int cind, int bits, int* wires) {
    const int v = integerFromSignals(bits, wires);
    if (v < 0)
        printUndefined("HexOut", cind);
    else
        std::cerr << std::hex << v << std::dec;
}

// Controls: C (0), E (1). Digits from the most significant: the top w mod 4
// wires first when w is not a multiple of four, then each group of four
// down to wires 0-3. An undefined group prints the error text in its place
// and the rest still print. No newline: successive prints run on.
void hexOut(int cind) {
    if (!strobed(cind, controlLevel(cind, 0), controlLevel(cind, 1))) return;
    const int w = phaseTwo->numberOfDataInputs[cind];
    int* data = phaseTwo->dataInputs[cind];
    const int r = w % 4;
    if (r > 0) printHexDigit(cind, r, data + w - r);
    for (int low = w - r - 4; low >= 0; low -= 4) printHexDigit(cind, 4, data + low);
}
