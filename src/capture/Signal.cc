// Signal -- wire bundles: construction records wires with the capture phase;
// the operators build bundles over existing wires and create none.

#include "Signal.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "capture/CapturePhase.h"
#include "capture/Text.h"

using namespace tessarel;

using std::cerr;
using std::endl;

// Bundles built before the description runs: Zero is wire 0, One wire 1.
Signal Zero(1, 0u, "Zero");
Signal One(1, 1u, "One");

const char* const anonymousName = "Annon";

const char* bundleName(const Signal& s) { return s.nameTag ? s.nameTag : anonymousName; }

const Signal& noWires() {
    static const Signal empty(0, "UnNamed");
    return empty;
}

// =============================================================================
// Limits

// Ends the description: the bundle `name` would hold more wires than `where`
// may. `what` names the operation and its operands, up to the word "wires".
[[noreturn]] static void tooManyWires(const std::string& what, int limit, const char* where,
                                      const char* name) {
    cerr << "Error--" << what << " wires (at most " << limit << " in " << where << ")" << endl;
    cerr << "  -- Signal = " << name << endl;
    std::exit(1);
}

// An operator's result of `wires` wires, reached through `what`.
static void checkBundleLength(const std::string& what, long long wires, const char* name) {
    if (wires > maxBundleWires)
        tooManyWires(what + " = " + std::to_string(wires), maxBundleWires, "one bundle", name);
}

// =============================================================================
// Construction

// Creates nr wires with consecutive serial numbers, recording wire i under
// name "[" i "]" with the value valueOf(i). The limits are checked first,
// so a length that a negative number turned unsigned stops here.
template <typename ValueOf>
static int* createWires(unsigned int nr, const char* name, int constSpec, ValueOf valueOf) {
    ensurePhaseOne();
    SignalList& list = phaseOne->signalList;
    const char* shown = name ? name : anonymousName;
    if (nr > static_cast<unsigned int>(maxBundleWires))
        tooManyWires("Signal length too large: " + std::to_string(nr), maxBundleWires, "one bundle",
                     shown);
    const long long total = static_cast<long long>(list.numberOfSignals) + nr;
    if (total > maxCircuitWires)
        tooManyWires("Signal length too large: " + std::to_string(nr) + " more after " +
                         std::to_string(list.numberOfSignals) + " = " + std::to_string(total),
                     maxCircuitWires, "the circuit", shown);
    if (nr == 0) return nullptr;
    int* serial = new int[nr];
    for (unsigned int i = 0; i < nr; i++) {
        serial[i] = list.numberOfSignals;
        if (name) {
            std::string wireName = std::string(name) + "[" + std::to_string(i) + "]";
            list.add(serial[i], valueOf(i), wireName.c_str(), constSpec);
        } else {
            list.add(serial[i], valueOf(i), anonymousName, constSpec);
        }
        list.numberOfSignals++;
    }
    return serial;
}

// The length is set once the wires exist, so it is never out of range. The
// name is copied: a description may build it in a string that is gone by
// the time the bundle's name is read.
Signal::Signal(unsigned int nr, const char* name)
    : length(0), serialNumber(nullptr), constSignal(0), nameTag(nullptr), ownsName(0) {
    if (name) setName(name);
    serialNumber = createWires(nr, name, 0, [](unsigned int) { return UNINITIALIZED; });
    length = static_cast<int>(nr);
}

Signal::Signal(unsigned int nr, SignalValue initValue, int constValue, const char* name)
    : length(0), serialNumber(nullptr), constSignal(constValue), nameTag(nullptr), ownsName(0) {
    if (name) setName(name);
    serialNumber = createWires(nr, name, constValue, [=](unsigned int) { return initValue; });
    length = static_cast<int>(nr);
}

Signal::Signal(unsigned int nr, unsigned int setMask, const char* name)
    : length(0), serialNumber(nullptr), constSignal(1), nameTag(nullptr), ownsName(0) {
    if (name) setName(name);
    serialNumber = createWires(
        nr, name, 1, [=](unsigned int i) { return (setMask >> (i % 32)) & 1u ? ONE : ZERO; });
    length = static_cast<int>(nr);
}

Signal::Signal(const Signal& siga)
    : length(siga.length), serialNumber(nullptr), constSignal(siga.constSignal), nameTag(nullptr),
      ownsName(0) {
    serialNumber = copyArray(siga.serialNumber, length);
    if (siga.nameTag) setName(siga.nameTag);
}

Signal::Signal()
    : length(0), serialNumber(nullptr), constSignal(0), nameTag(const_cast<char*>("UnNamed")),
      ownsName(0) {}

Signal::~Signal() {
    delete[] serialNumber;
    serialNumber = nullptr;
    if (ownsName) delete[] nameTag;
    ownsName = 0;
    nameTag = const_cast<char*>("DELETED");
}

void Signal::setName(const char* text) {
    char* copy = copyText(text);
    if (ownsName) delete[] nameTag;
    nameTag = copy;
    ownsName = 1;
}

// =============================================================================
// Operators

Signal Signal::operator[](int sub) const {
    if (sub < 0 || sub >= length) {
        cerr << "Signal :: operator[] subscript out of range--" << endl;
        cerr << "  -- Signal = " << bundleName(*this) << " sub = " << sub << endl;
        std::exit(1);
    }
    Signal result;
    result.length = 1;
    result.serialNumber = new int[1]{serialNumber[sub]};
    result.constSignal = constSignal;
    if (length > 1)
        result.setName((std::string(bundleName(*this)) + "[" + std::to_string(sub) + "]").c_str());
    else
        result.setName(bundleName(*this));
    return result;
}

// Result index 0 is position end; the walk steps towards start.
Signal Signal::sub(int start, int end) const {
    Signal result;
    result.setName(bundleName(*this));
    result.constSignal = constSignal;
    if (start < 0 || end < 0 || start >= length || end >= length) {
        cerr << "Signal member sub(int,int)--bad range: " << start << "," << end << endl;
        cerr << "Source length = " << length << endl;
        return result;
    }
    int step = start >= end ? 1 : -1;
    result.length = (start - end) * step + 1;
    result.serialNumber = new int[result.length];
    for (int i = 0, p = end; i < result.length; i++, p += step)
        result.serialNumber[i] = serialNumber[p];
    return result;
}

// The serial numbers from the right operand's wire (index 0) to the left's.
Signal Signal::operator-(const Signal& sig) const {
    if (length != 1 || sig.length != 1) {
        cerr << "Error--operator - arguments are not length = 1." << endl;
        std::exit(1);
    }
    int high = serialNumber[0], low = sig.serialNumber[0];
    int step = high >= low ? 1 : -1;
    const long long wires = static_cast<long long>(high - low) * step + 1;
    checkBundleLength("operator - range too large: wires " + std::to_string(low) + " to " +
                          std::to_string(high),
                      wires, bundleName(*this));
    Signal result;
    result.setName(bundleName(*this));
    result.constSignal = constSignal;
    result.length = static_cast<int>(wires);
    result.serialNumber = new int[result.length];
    for (int i = 0, w = low; i < result.length; i++, w += step) result.serialNumber[i] = w;
    return result;
}

// (The formatter misreads the comma operator's name.)
// clang-format off
Signal Signal::operator,(const Signal& siga) const {
    // clang-format on
    const std::string name = std::string(bundleName(*this)) + "," + bundleName(siga);
    const long long wires = static_cast<long long>(length) + siga.length;
    checkBundleLength("operator , concatenation too large: " + std::to_string(length) + " + " +
                          std::to_string(siga.length),
                      wires, name.c_str());
    Signal result;
    result.setName(name.c_str());
    result.constSignal = constSignal;
    result.length = static_cast<int>(wires);
    if (result.length > 0) {
        result.serialNumber = new int[result.length];
        for (int i = 0; i < siga.length; i++) result.serialNumber[i] = siga.serialNumber[i];
        for (int i = 0; i < length; i++) result.serialNumber[siga.length + i] = serialNumber[i];
    }
    return result;
}

// Counted as a fatal diagnostic: a description that assigns bundles does
// not mean what it builds, and must not run as though it did.
Signal Signal::operator=(const Signal& sig) const {
    ensurePhaseOne();
    phaseOne->fatalDiagnosticCount++;
    cerr << "Assignment from SignalName = " << bundleName(sig)
         << " to Signal Name = " << bundleName(*this) << " not implemented." << endl;
    cerr << "  Try to use initialization instead -- or talk to the Prof." << endl;
    return Signal();
}

Signal operator*(int reps, const Signal& siga) {
    if (reps < 0) {
        cerr << "Error--operator * replication count is negative: " << reps << endl;
        std::exit(1);
    }
    const long long wires = static_cast<long long>(reps) * siga.length;
    checkBundleLength("operator * replication too large: " + std::to_string(reps) + " * " +
                          std::to_string(siga.length),
                      wires, bundleName(siga));
    Signal result;
    result.setName(bundleName(siga));
    result.constSignal = siga.constSignal;
    result.length = static_cast<int>(wires);
    if (result.length > 0) {
        result.serialNumber = new int[result.length];
        for (int p = 0; p < result.length; p++)
            result.serialNumber[p] = siga.serialNumber[p % siga.length];
    }
    return result;
}

void Signal::print() const {
    cerr << "Signal.print() this=" << static_cast<const void*>(this)
         << " nameTag=" << bundleName(*this) << " constSignal=" << constSignal
         << " length=" << length << ", numbered:"
         << "\n     ";
    for (int i = length - 1; i >= 0; i--) cerr << serialNumber[i] << " ";
    cerr << endl;
}

// =============================================================================
// Levels

const char* signalValueName(SignalValue sv) {
    switch (sv) {
    case ZERO: return "ZERO";
    case UNINITIALIZED: return "UNINITIALIZED";
    case XXX: return "XXX";
    case HIZ: return "HIZ";
    case ONE: return "ONE";
    }
    return "NOT A SIGNAL";
}

void saySignalValue(SignalValue sv) { cerr << signalValueName(sv); }

// =============================================================================
// Signal list

namespace tessarel {

SignalList::SignalList() : numberOfSignals(0) {}

void SignalList::add(int number, SignalValue sv, const char* name, int constSpec) {
    const int at = static_cast<int>(names.size());
    names.insert(names.end(), name, name + std::strlen(name) + 1);
    records.push_back(SignalNode{number, at, constSpec, sv});
}

void SignalList::print() {
    for (const SignalNode& n : records)
        cerr << "   Signal number " << n.signalSerialNumber << "   constSignal = " << n.constSignal
             << "  Name: " << nameOf(n) << "  Value: " << static_cast<int>(n.value) << endl;
}

SignalList::~SignalList() { cerr << "There are " << numberOfSignals << " signals." << endl; }

}  // namespace tessarel
