// Majority -- the majority gate: its constructor and its evaluator.

#include "Majority.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "Component.h"

// The delays of the library's basic gates: XXX, then the new level.
static const int quickTime = 7;
static const int lazyTime = 10;

// Called in the pass after any input changed. Reads the inputs' present
// levels and asks for the vote on the one output.
static void majority(int cind) {
    const int n = componentDataInputCount(cind);
    const int* in = componentDataInputs(cind);
    int ones = 0, zeros = 0;
    for (int i = 0; i < n; i++) {
        const SignalValue level = presentLevel(in[i]);
        if (level == ONE)
            ones++;
        else if (level == ZERO)
            zeros++;
    }
    const SignalValue vote = 2 * ones > n ? ONE : 2 * zeros > n ? ZERO : XXX;
    requestLevel(componentOutputs(cind)[0], vote, quickTime, lazyTime);
}

[[noreturn]] static void majorityError(const SD& sd, const std::string& what) {
    std::cerr << "ERROR -- Majority at " << sd.graphicPosition << " length error: " << what
              << std::endl;
    std::exit(1);
}

void Majority(const SD& sd, const Signal& in, const Signal& out) {
    if (out.length != 1)
        majorityError(sd, "out.length = " + std::to_string(out.length) + ", not 1");
    if (in.length == 0) majorityError(sd, "in.length = 0, nothing to vote on");
    addStandardComponent(majority, noSecondaryEvaluator, rectIcon, nullptr, nullptr, nullptr, 0, 0,
                         "Majority", sd, in, noWires(), out, 0, nullptr, 0, nullptr, 0, 0, 0);
}
