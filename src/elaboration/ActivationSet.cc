// ActivationSet -- sizing and releasing the set of components to evaluate.

#include "elaboration/ActivationSet.h"

void ActivationSet::allocate(int n) {
    assert(activationLevels == 0 && "an activation set is sized once");
    numberOfComponents = n;
    componentsActivated = new int[n > 0 ? n : 1]();
    // Levels of 64: enough that the top level is a single word.
    long words = n;
    do {
        words = (words + 63) / 64;
        activationBits[activationLevels++] = new unsigned long long[words > 0 ? words : 1]();
    } while (words > 1);
}

ActivationSet::~ActivationSet() {
    delete[] componentsActivated;
    for (int level = 0; level < activationLevels; level++) delete[] activationBits[level];
}

void ActivationSet::activateAll() {
    for (int c = 0; c < numberOfComponents; c++) activate(c);
}
