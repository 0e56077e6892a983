// Signal -- logic levels and wire bundles, the first words of every circuit description.
// Owns: the constants Zero and One, the signal list of the capture phase.
// Used by: circuit descriptions, component constructors, every run-time table.
#ifndef TESSAREL_SIGNAL_H
#define TESSAREL_SIGNAL_H

// The five logic levels. The numbers are part of the logic: And is the minimum
// and Or the maximum in this order.
enum SignalValue { ZERO = 0, UNINITIALIZED = 1, XXX = 2, HIZ = 3, ONE = 4 };

// LIMITS. One bundle holds at most maxBundleWires wires (64 MiB of serial
// numbers), a whole circuit at most maxCircuitWires (about 140 bytes each
// while the description runs, so some 9 GiB at the limit); both leave every
// length, serial number and count well inside an int. A constructor, a
// concatenation, a replication or a range that would go beyond them writes
// its message, naming the bundle, on standard error and ends the process
// with exit status 1, before anything is allocated.
const int maxBundleWires = 1 << 24;   // 16,777,216
const int maxCircuitWires = 1 << 26;  // 67,108,864

// An ordered bundle of wires. Constructing one creates new wires (serial
// numbers handed out in order, index 0 lowest) and records them with the
// capture phase; every operator builds a new bundle over existing wires.
// Errors in an operator write their message on standard error and end the
// process with exit status 1 (sub() only reports and returns an empty bundle).
class Signal {
public:
    int length;         // number of wires; 0 is allowed
    int* serialNumber;  // wire serial numbers, index 0 least significant; null when length is 0
    int constSignal;    // 1 when built as a constant; copied by the operators
    char* nameTag;      // the bundle's name; null when constructed without one

    // Ordinary bundle of nr wires, each UNINITIALIZED and not constant.
    // More than maxBundleWires, or more than the circuit has room for: exit 1.
    // The name is copied; null leaves the bundle nameless.
    Signal(unsigned int nr, const char* name);
    // Wires with a given recorded value and constness.
    Signal(unsigned int nr, SignalValue initValue, int constValue, const char* name);
    // Constant wires: wire i is ONE when bit (i mod 32) of setMask is set.
    Signal(unsigned int nr, unsigned int setMask, const char* name);
    // A copy over the same wires; creates no wires.
    Signal(const Signal& siga);
    // Releases the serial numbers and renames the bundle "DELETED"; wires stay.
    ~Signal();

    Signal operator[](int sub) const;      // one wire; exit 1 when out of range
    Signal sub(int start, int end) const;  // positions end..start, result index 0 = end
    // The serial numbers from sig's wire to this one's, both bundles one
    // wire long (exit 1 otherwise, or when the range exceeds maxBundleWires).
    Signal operator-(const Signal& sig) const;
    // Concatenation, right operand lowest; exit 1 beyond maxBundleWires.
    Signal operator,(const Signal& siga) const;
    // Assignment between bundles is not supported: reports, returns an empty
    // bundle and leaves both operands as they were; the description goes on,
    // and the run ends after it with status 1, as for every description
    // error. Compilers warn where a description assigns.
    [[deprecated("a Signal cannot be assigned: initialise a new Signal instead")]] Signal
    operator=(const Signal& sig) const;
    void print() const;  // diagnostic dump on standard error

private:
    int ownsName;  // 1 when nameTag is a private copy that the destructor releases
    Signal();      // empty "UnNamed" bundle, the start of every operator's result
    void setName(const char* text);
    friend Signal operator*(int reps, const Signal& siga);
};
typedef Signal Signals;

// Replication: reps copies of siga, repeating from index 0 up. A negative
// count, or a result beyond maxBundleWires, is a description error (exit 1).
Signal operator*(int reps, const Signal& siga);

// Writes the level's name ("ZERO" ... "ONE", or "NOT A SIGNAL") on standard
// error, without a line end.
void saySignalValue(SignalValue sv);
// The name of a level as saySignalValue writes it.
const char* signalValueName(SignalValue sv);

// The constant one-wire bundles: Zero is wire 0, One is wire 1.
extern Signal Zero;
extern Signal One;

// A bundle of no wires, for a component without control inputs or outputs.
const Signal& noWires();

// The name recorded for a wire of a bundle constructed without a name, and
// the name such a bundle gives what is built from it: "Annon".
extern const char* const anonymousName;
// The bundle's name, or anonymousName when it has none.
const char* bundleName(const Signal& s);

#endif
