// ActivationSet -- the components to evaluate in the next pass of the run
// loop. Owned by the wire state; filled by the event pass and the restart,
// emptied by the evaluation pass.
#ifndef TESSAREL_ELABORATION_ACTIVATION_SET_H
#define TESSAREL_ELABORATION_ACTIVATION_SET_H

#include <cassert>

// The marked components are also bits in a tree of 64-bit words (a bit per
// component at the bottom, a bit per nonzero word of the level below above
// it, one word at the top), so that a pass visits exactly the marked ones,
// in increasing number, without a sort and without looking at the rest of
// the circuit.
class ActivationSet {
public:
    int* componentsActivated = nullptr;          // per component: 1 = marked
    int numberActivated = 0;                     // components marked
    int activationLevels = 0;                    // levels of the tree, at least 1 once sized
    unsigned long long* activationBits[6] = {};  // per level, bottom first
    int numberOfComponents = 0;

    ActivationSet() = default;
    ActivationSet(const ActivationSet&) = delete;
    ActivationSet& operator=(const ActivationSet&) = delete;
    ~ActivationSet();
    // Room for components 0 .. n-1, none marked. Once only.
    void allocate(int n);

    // Marks cmp for the next evaluation pass (once per pass).
    void activate(int cmp) { activateList(&cmp, 1); }
    // Marks every component of a wire's activation list. The loop keeps the
    // arrays in registers: the int stores would otherwise make the compiler
    // read the members again for every component.
    void activateList(const int* list, int length) {
        int* const marked = componentsActivated;
        unsigned long long* const bottom = activationBits[0];
        int added = 0;
        for (int k = 0; k < length; k++) {
            const unsigned index = static_cast<unsigned>(list[k]);
            assert(index < static_cast<unsigned>(numberOfComponents) &&
                   "activating a component that does not exist");
            if (marked[index]) continue;
            marked[index] = 1;
            added++;
            unsigned long long& word = bottom[index >> 6];
            const unsigned long long old = word;
            word = old | 1ULL << (index & 63);
            // A word that was empty is not yet known to the levels above.
            if (old == 0 && activationLevels > 1) markAbove(index >> 6);
        }
        numberActivated += added;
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
    // Sets the bits of a newly nonzero bottom word in the levels above.
    void markAbove(unsigned index) {
        for (int level = 1; level < activationLevels; level++) {
            unsigned long long& word = activationBits[level][index >> 6];
            const unsigned long long old = word;
            word = old | 1ULL << (index & 63);
            if (old != 0) break;  // the levels above know this word already
            index >>= 6;
        }
    }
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
};

#endif
