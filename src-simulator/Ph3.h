// Ph3 -- run-time wire state and the activation lists (fan-out) of every wire.
// Sized from the array phase; checkConnectivity reports undriven inputs.
#ifndef TESSAREL_PH3_H
#define TESSAREL_PH3_H

#include "Signal.h"

class PhaseThree {
public:
    SignalValue* currentSignals;   // per wire: present level, read by evaluators
    int* signalChangeMarks;        // per wire: reserved
    int* lengthOfActivationList;   // per wire
    int** activationList;          // per wire: components a change activates, increasing
    int* activationBlock;          // holds every wire's list, one after another
    int* componentsActivated;      // per component: 1 = evaluate in the next pass
    SignalValue* scheduledSignals; // per wire: level of the latest scheduled change
    unsigned long* scheduledTimes; // per wire: time of that change
    unsigned long* whenScheduled;  // per wire: time at which it was scheduled
    // ACTIVATION BOOKKEEPING: the marked components are also bits in a tree
    // of 64-bit words (a bit per component at the bottom, a bit per nonzero
    // word of the level below above it, one word at the top), so that a
    // pass visits exactly the marked ones, in increasing number, without a
    // sort and without looking at the rest of the circuit.
    int numberActivated;                 // components marked
    int activationLevels;                // levels of the tree, at least 1
    unsigned long long* activationBits[6];  // per level, bottom first
    // Allocates the arrays; wires start at their start levels (constants at
    // their value, all others UNINITIALIZED) and nothing is activated.
    PhaseThree();
    ~PhaseThree();  // tear-down releases the arrays
    // Warns about every input that no component drives; never ends the process.
    void checkConnectivity();
    // Fills lengthOfActivationList and activationList.
    void formActivationLists();
    // Marks cmp for the next evaluation pass (once per pass).
    void activate(int cmp) {
        if (componentsActivated[cmp]) return;
        componentsActivated[cmp] = 1;
        numberActivated++;
        unsigned index = static_cast<unsigned>(cmp);
        for (int level = 0; level < activationLevels; level++) {
            unsigned long long& word = activationBits[level][index >> 6];
            const unsigned long long bit = 1ULL << (index & 63);
            const bool wasEmpty = word == 0;
            word |= bit;
            if (!wasEmpty) break;  // the levels above know this word already
            index >>= 6;
        }
    }
    // Marks every component (start and restart).
    void activateAll();
    // Calls visit(c) for every marked component in increasing number and
    // clears the marks as it goes. visit must not mark components.
    template <typename Visit> void takeActivated(Visit visit) {
        if (numberActivated > 0) takeWord(activationLevels - 1, 0, visit);
        numberActivated = 0;
    }

private:
    template <typename Visit> void takeWord(int level, unsigned index, Visit& visit) {
        unsigned long long bits = activationBits[level][index];
        activationBits[level][index] = 0;
        while (bits) {
            const unsigned below = index * 64 + static_cast<unsigned>(__builtin_ctzll(bits));
            bits &= bits - 1;
            if (level == 0) {
                componentsActivated[below] = 0;
                visit(static_cast<int>(below));
            } else {
                takeWord(level - 1, below, visit);
            }
        }
    }

public:
};

extern PhaseThree* phaseThree;

#endif
