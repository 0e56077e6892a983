// ActivationSet -- sizing and releasing the set of components to evaluate.

#include "elaboration/ActivationSet.h"

namespace tessarel {

// The widest top level: a cache line of words, read whole by every pass.
static const long topLevelWords = 8;

void ActivationSet::allocate(int n) {
    assert(activationLevels == 0 && "an activation set is sized once");
    numberOfComponents = n;
    // Levels of 64 until one has at most topLevelWords words: that is the top.
    long words = n;
    do {
        words = (words + 63) / 64;
        activationBits[activationLevels++] = new unsigned long long[words > 0 ? words : 1]();
    } while (words > topLevelWords);
    topWords = static_cast<unsigned>(words > 0 ? words : 1);
}

ActivationSet::~ActivationSet() {
    for (int level = 0; level < activationLevels; level++) delete[] activationBits[level];
    delete[] readerStart;
    delete[] readerWord;
    delete[] readerMask;
}

void ActivationSet::setReaders(const int* const* lists, const int* lengths, int wires) {
    assert(activationLevels > 0 && "the readers' words are set once the set is sized");
    // Counting pass: a new word wherever a reader leaves the previous one's.
    int words = 0;
    for (int s = 0; s < wires; s++)
        for (int k = 0; k < lengths[s]; k++)
            if (k == 0 || lists[s][k] >> 6 != lists[s][k - 1] >> 6) words++;
    delete[] readerStart;
    delete[] readerWord;
    delete[] readerMask;
    numberOfWires = wires;
    readerStart = new int[wires + 1];
    readerWord = new unsigned[words > 0 ? words : 1];
    readerMask = new unsigned long long[words > 0 ? words : 1];
    // Filling pass.
    int w = 0;
    for (int s = 0; s < wires; s++) {
        readerStart[s] = w;
        for (int k = 0; k < lengths[s]; k++) {
            const unsigned c = static_cast<unsigned>(lists[s][k]);
            assert(c < static_cast<unsigned>(numberOfComponents) && "a reader that does not exist");
            assert((k == 0 || lists[s][k] > lists[s][k - 1]) && "readers in increasing number");
            if (k == 0 || c >> 6 != static_cast<unsigned>(lists[s][k - 1]) >> 6) {
                readerWord[w] = c >> 6;
                readerMask[w] = 0;
                w++;
            }
            readerMask[w - 1] |= 1ULL << (c & 63);
        }
    }
    readerStart[wires] = w;
}

int ActivationSet::numberActivated() const {
    if (activationLevels == 0) return 0;  // not sized yet
    int marked = 0;
    for (int w = 0; w < (numberOfComponents + 63) / 64; w++)
        marked += __builtin_popcountll(activationBits[0][w]);
    return marked;
}

void ActivationSet::activateAll() {
    for (int c = 0; c < numberOfComponents; c++) activate(c);
}

}  // namespace tessarel
