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
