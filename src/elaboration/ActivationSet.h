// ActivationSet -- the components to evaluate in the next pass of the run
// loop. Owned by the wire state; filled by the event pass and the restart,
// emptied by the evaluation pass.
#ifndef TESSAREL_ELABORATION_ACTIVATION_SET_H
#define TESSAREL_ELABORATION_ACTIVATION_SET_H

#include <cassert>

namespace tessarel {

// The marked components are the bits of a tree of 64-bit words: a bit per
// component at the bottom, above it a bit per nonzero word of the level
// below, up to a top level of at most eight words (one cache line), which
// a pass reads whole. A pass visits exactly the marked components, in
// increasing number, without a sort and without looking at the rest of a
// large circuit; a circuit of up to 512 components has the bottom level
// alone. Invariant between passes: a bit of a level above the bottom is set
// exactly when the word it stands for is nonzero, and anyActivated is true
// exactly when a bit is set at the bottom.
class ActivationSet {
public:
    // componentsActivated[c]: 1 while c is marked, else 0 (the bottom level
    // read as a table).
    class MarkTable {
    public:
        explicit MarkTable(const ActivationSet& set) : set(set) {}
        int operator[](int c) const {
            const unsigned index = static_cast<unsigned>(c);
            return static_cast<int>(set.activationBits[0][index >> 6] >> (index & 63) & 1);
        }

    private:
        const ActivationSet& set;
    };
    const MarkTable componentsActivated{*this};
    bool anyActivated = false;                   // a component is marked
    int activationLevels = 0;                    // levels of the tree, at least 1 once sized
    unsigned long long* activationBits[6] = {};  // per level, bottom first
    unsigned topWords = 0;                       // words of the top level, 1 to 8 once sized
    int numberOfComponents = 0;
    // READERS OF EACH WIRE, as bottom-level words: wire s marks the bits
    // readerMask[k] of word readerWord[k] for k from readerStart[s] up to
    // readerStart[s + 1], words in increasing order.
    int numberOfWires = 0;
    int* readerStart = nullptr;                // per wire, and one past the last
    unsigned* readerWord = nullptr;            // per word of readers
    unsigned long long* readerMask = nullptr;  // per word of readers

    ActivationSet() = default;
    ActivationSet(const ActivationSet&) = delete;
    ActivationSet& operator=(const ActivationSet&) = delete;
    ~ActivationSet();
    // Room for components 0 .. n-1, none marked. Once only.
    void allocate(int n);

    // Marks cmp for the next evaluation pass (once per pass).
    void activate(int cmp) { activateList(&cmp, 1); }
    // Marks every component of a wire's activation list. The loop keeps the
    // bottom level in a register: the stores would otherwise make the
    // compiler read the member again for every component.
    // A component marked already is marked again: no test, and no count to
    // keep (numberActivated counts when asked).
    void activateList(const int* list, int length) {
        unsigned long long* const bottom = activationBits[0];
        for (int k = 0; k < length; k++) {
            const unsigned long index = static_cast<unsigned>(list[k]);
            assert(index < static_cast<unsigned>(numberOfComponents) &&
                   "activating a component that does not exist");
            unsigned long long& word = bottom[index >> 6];
            const unsigned long long old = word;
            word = old | 1ULL << (index & 63);
            // A word that was empty is not yet known to the levels above.
            if (old == 0 && activationLevels > 1) markAbove(index >> 6);
        }
        if (length > 0) anyActivated = true;
    }
    // Marks every reader of wire s for the next evaluation pass: what
    // activateList does with the wire's activation list, from the words
    // setReaders made of it.
    void activateReaders(int s) {
        assert(s >= 0 && s < numberOfWires &&
               "activating the readers of a wire that does not exist");
        unsigned long long* const bottom = activationBits[0];
        const int end = readerStart[s + 1];
        int k = readerStart[s];
        if (k == end) return;
        do {
            const unsigned index = readerWord[k];
            const unsigned long long old = bottom[index];
            bottom[index] = old | readerMask[k];
            // A word that was empty is not yet known to the levels above.
            if (old == 0 && activationLevels > 1) markAbove(index);
        } while (++k < end);
        anyActivated = true;
    }
    // Takes every wire's activation list (lists[s], lengths[s] entries, in
    // increasing number) as the bottom-level words its readers lie in:
    // readers that share a word are marked by one store. Once the set is
    // sized; again replaces the words.
    void setReaders(const int* const* lists, const int* lengths, int wires);
    // The number of components marked (for checks; it counts the bits).
    int numberActivated() const;
    // Marks every component (start and restart).
    void activateAll();
    // Calls visit(c) for every marked component in increasing number and
    // clears the marks as it goes. visit must not mark components.
    template <typename Visit> void takeActivated(Visit visit) {
        if (!anyActivated) return;
        for (unsigned w = 0; w < topWords; w++) {
            if (activationLevels == 1)
                takeBottomWord(w, visit);
            else
                takeWord(activationLevels - 1, w, visit);
        }
        anyActivated = false;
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
    // Takes word index of a level above the bottom: each set bit stands for
    // a nonzero word of the level below.
    template <typename Visit> void takeWord(int level, unsigned index, Visit& visit) {
        unsigned long long bits = activationBits[level][index];
        activationBits[level][index] = 0;
        while (bits) {
            const unsigned below = index * 64 + static_cast<unsigned>(__builtin_ctzll(bits));
            bits &= bits - 1;
            if (level == 1)
                takeBottomWord(below, visit);
            else
                takeWord(level - 1, below, visit);
        }
    }
    // Takes bottom word index: one component per set bit.
    template <typename Visit> void takeBottomWord(unsigned index, Visit& visit) {
        unsigned long long bits = activationBits[0][index];
        activationBits[0][index] = 0;
        while (bits) {
            visit(static_cast<int>(index * 64 + static_cast<unsigned>(__builtin_ctzll(bits))));
            bits &= bits - 1;
        }
    }
};

}  // namespace tessarel

#endif
