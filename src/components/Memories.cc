// Memories -- the RAM and the ROM. A memory of 2^n words cannot keep its
// words in its own output wires as a register does: each memory has a table
// of levels here, found through the component's integer parameter 0. A RAM
// copies its start contents into its present ones on its first evaluation
// after every start and restart (state 0), so F1 forgets what was written.
// Delays 13 (XXX) and 17 (level).

#include "components/Memories.h"

#include <iostream>
#include <string>
#include <vector>

#include "ssiPh1.h"
#include "capture/CapturePhase.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "components/MemoryFiles.h"
#include "display/IconShapes.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

using std::string;

static const int maxAddressBits = 16;
static const int maxWidth = 64;

namespace {

// One memory's words, width levels each, word 0 first.
struct Memory {
    long words = 0;
    int width = 0;
    std::vector<SignalValue> start, present;

    SignalValue* word(std::vector<SignalValue>& v, long w) { return v.data() + w * width; }
};

std::vector<Memory>& memories() {
    static std::vector<Memory> all;
    return all;
}

Memory& memoryOf(int cind) {
    return memories()[static_cast<size_t>(phaseTwo->integerParameters[cind][0])];
}

bool sizesFit(int addressBits, int width) {
    return addressBits >= 1 && addressBits <= maxAddressBits && width >= 1 && width <= maxWidth;
}

// The start contents: every word at one level, then the given words.
int newMemory(const SD& sd, const char* kind, int addressBits, int width, SignalValue fill,
              const MemoryContents* contents) {
    Memory m;
    if (sizesFit(addressBits, width)) {
        m.words = 1L << addressBits;
        m.width = width;
        m.start.assign(static_cast<size_t>(m.words * width), fill);
    }
    if (contents && m.words > 0) {
        std::vector<unsigned long long> words;
        string error;
        if (contents->fromFile) {
            if (!readMemoryFile(contents->path, m.words, width, words, error)) {
                std::cerr << error << std::endl;
                phaseOne->fatalDiagnosticCount++;
                words.clear();
            }
        } else if (static_cast<long>(contents->words.size()) > m.words) {
            countDiagnostic(string("Contents error--") + labelled(kind, sd), sd,
                            " " + std::to_string(contents->words.size()) +
                                " words, more than the " + std::to_string(m.words) +
                                " the memory holds.");
        } else {
            words = contents->words;
            for (size_t i = 0; i < words.size(); i++)
                if (width < 64 && words[i] >> width != 0) {
                    countDiagnostic(string("Contents error--") + labelled(kind, sd), sd,
                                    " word " + std::to_string(i) + " is wider than " +
                                        std::to_string(width) + " bits.");
                    break;
                }
        }
        // Words a file or list leaves out are ZERO.
        for (long w = 0; w < m.words; w++) {
            const unsigned long long v = w < static_cast<long>(words.size()) ? words[w] : 0;
            for (int b = 0; b < width; b++) m.word(m.start, w)[b] = (v >> b & 1) ? ONE : ZERO;
        }
    }
    m.present = m.start;
    memories().push_back(std::move(m));
    return static_cast<int>(memories().size() - 1);
}

void registerMemory(ComponentKind kind, void (*evaluate)(int), const string& label,
                    const char* decal, const SD& sd, const Signal& dataIn, const Signal& controlIn,
                    const Signal& out, int memory) {
    ComponentRecord r(kind, label.empty() ? decal : label.c_str(), sd);
    r.evaluate = evaluate;
    r.icon = rectIcon;
    r.dataIn = &dataIn;
    r.controlIn = &controlIn;
    r.out = &out;
    r.numberOfIntegerParameters = 1;
    r.integerParameters = &memory;
    registerComponent(r);
}

void checkMemory(const char* kind, const SD& sd, const Signal& address, const Signal* dataIn,
                 const Signal& dataOut, const Signal* writeEnable, const Signal* clock) {
    const bool bad = address.length < 1 || address.length > maxAddressBits || dataOut.length < 1 ||
                     dataOut.length > maxWidth || (dataIn && dataIn->length != dataOut.length) ||
                     (writeEnable && writeEnable->length != 1) || (clock && clock->length != 1);
    if (!bad) return;
    string tail = lengthText("address.length", address.length);
    if (dataIn) tail += lengthText("dataIn.length", dataIn->length);
    if (writeEnable) tail += lengthText("writeEnable.length", writeEnable->length);
    if (clock) tail += lengthText("clock.length", clock->length);
    tail += lengthText("dataOut.length", dataOut.length);
    tail += " (address 1 to 16 wires, data 1 to 64";
    tail += dataIn ? string(", in and out alike; enable and clock one each)") : string(")");
    countLengthError(kind, sd, tail);
}

// The numbers an address may hold: its definite wires as they are, every
// combination of the others. Calls f(word) for each.
template <typename F> void eachCandidate(int cind, int first, int bits, F f) {
    long fixed = 0, loose = 0;
    for (int i = 0; i < bits; i++) {
        const SignalValue a = dataLevel(cind, first + i);
        if (a == ONE) fixed |= 1L << i;
        if (!definite(a)) loose |= 1L << i;
    }
    // Walks the subsets of the loose wires.
    long sub = 0;
    do {
        f(fixed | sub);
        sub = (sub - loose) & loose;
    } while (sub != 0);
}

}  // namespace

// =============================================================================
// Evaluators

// The addressed word on dataOut, every bit XXX while an address wire is
// neither ZERO nor ONE. A bit never written reads as XXX: a wire that has
// settled cannot be asked back to UNINITIALIZED (the request would float it).
static void readOut(int cind, Memory& m, std::vector<SignalValue>& words, int addressBits) {
    const long a = integerFromSignals(addressBits, phaseTwo->dataInputs[cind]);
    for (int b = 0; b < m.width; b++) {
        const SignalValue v = a < 0 ? XXX : m.word(words, a)[b];
        drive(cind, b, v == UNINITIALIZED ? XXX : v, largerDelays);
    }
}

// Controls: clock (0), writeEnable (1). The clock's edges as a Dff sees them:
//   state  clock  next  does
//   0      -      1     present contents <- start contents; then as state 1
//   1      ZERO   2
//   2      ONE    1     the write below
// At the rise, with writeEnable WE and the address A:
//   WE ZERO                       nothing
//   WE ONE, A definite            word A <- dataIn, level by level
//   otherwise (WE or A unsure)    in every word A may name, each bit that
//                                 dataIn would change becomes XXX
// dataOut is driven on every evaluation, after the write.
void ram(int cind) {
    Memory& m = memoryOf(cind);
    int& state = phaseTwo->state[cind];
    const int n = phaseTwo->numberOfDataInputs[cind] - m.width;
    if (state == 0) {
        m.present = m.start;
        state = 1;
    }
    const SignalValue clock = controlLevel(cind, 0), we = controlLevel(cind, 1);
    if (state == 1 && clock == ZERO) {
        state = 2;
    } else if (state == 2 && clock == ONE) {
        state = 1;
        const long a = integerFromSignals(n, phaseTwo->dataInputs[cind]);
        if (we == ONE && a >= 0) {
            for (int b = 0; b < m.width; b++) m.word(m.present, a)[b] = dataLevel(cind, n + b);
        } else if (we != ZERO) {
            eachCandidate(cind, 0, n, [&](long w) {
                SignalValue* word = m.word(m.present, w);
                for (int b = 0; b < m.width; b++)
                    if (word[b] != dataLevel(cind, n + b)) word[b] = XXX;
            });
        }
    }
    readOut(cind, m, m.present, n);
}

// A ROM only reads.
void rom(int cind) {
    Memory& m = memoryOf(cind);
    phaseTwo->state[cind] = 1;
    readOut(cind, m, m.start, phaseTwo->numberOfDataInputs[cind]);
}

SignalValue memoryLevel(int cind, long word, int bit) {
    Memory& m = memoryOf(cind);
    return m.word(phaseTwo->kind[cind] == ComponentKind::Rom ? m.start : m.present, word)[bit];
}

}  // namespace tessarel

using namespace tessarel;

// =============================================================================
// Constructors

// Data: address (elements 0..n-1), dataIn (n..n+m-1); controls: clock (0),
// writeEnable (1).
void Ram(const SD& sd, const Signals& address, const Signals& dataIn, const Signal& writeEnable,
         const Signal& clock, const Signals& dataOut, const MemoryContents& contents,
         const string& label) {
    checkMemory("Ram", sd, address, &dataIn, dataOut, &writeEnable, &clock);
    const int m = newMemory(sd, "Ram", address.length, dataOut.length, UNINITIALIZED, &contents);
    registerMemory(ComponentKind::Ram, ram, label, "Ram", sd, (dataIn, address),
                   (writeEnable, clock), dataOut, m);
}

void Ram(const SD& sd, const Signals& address, const Signals& dataIn, const Signal& writeEnable,
         const Signal& clock, const Signals& dataOut, const string& label) {
    checkMemory("Ram", sd, address, &dataIn, dataOut, &writeEnable, &clock);
    const int m = newMemory(sd, "Ram", address.length, dataOut.length, UNINITIALIZED, nullptr);
    registerMemory(ComponentKind::Ram, ram, label, "Ram", sd, (dataIn, address),
                   (writeEnable, clock), dataOut, m);
}

void Rom(const SD& sd, const Signals& address, const Signals& dataOut,
         const MemoryContents& contents, const string& label) {
    checkMemory("Rom", sd, address, nullptr, dataOut, nullptr, nullptr);
    const int m = newMemory(sd, "Rom", address.length, dataOut.length, ZERO, &contents);
    registerMemory(ComponentKind::Rom, rom, label, "Rom", sd, address, noWires(), dataOut, m);
}
