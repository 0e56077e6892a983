// ConstructorChecks -- the bundle checks the constructors share. The basic
// kinds (gates, tri-state buffer, stimuli, probes) end the description at
// their first length error, with exit status 1; the larger ones count it as
// a fatal diagnostic and register the component anyway, so that one run
// reports every error of a description.
#ifndef TESSAREL_COMPONENTS_CONSTRUCTOR_CHECKS_H
#define TESSAREL_COMPONENTS_CONSTRUCTOR_CHECKS_H

#include <string>

#include "Schmtc.h"
#include "Signal.h"

namespace tessarel {

// BASIC KINDS
// Ends the description with one line on standard error.
[[noreturn]] void lengthError(const std::string& line);
// " n1 = l1 n2 = l2"
std::string lengths(const char* n1, int l1, const char* n2, int l2);

// LARGER KINDS
// Reports one error of the description as head, " at ", the position of
// sd and tail, and counts it.
void countDiagnostic(const std::string& head, const SD& sd, const std::string& tail);
// The kind followed by the designation's own label, empty when it has none.
std::string labelled(const char* kind, const SD& sd);
// Reports one length error of the kind at sd and counts it.
void countLengthError(const char* kind, const SD& sd, const std::string& lengths);
// 2^bits as a wire count; widths no bundle can reach give a count no bundle matches.
inline long long powerOfTwo(int bits) { return bits < 40 ? 1LL << bits : -1; }
// " name = length"
std::string lengthText(const char* name, int length);
// The kinds with a fixed number of wires name themselves as Kind() and
// state the length they want.
void countCallLengthError(const char* kind, const SD& sd, const std::string& tail);
// " should be <wanted>."
std::string shouldBe(const std::string& wanted);
// One bundle of a fixed length: "I/O length error--Kind() at P name = L
// should be W." when it has another, counted.
void checkLength(const char* kind, const SD& sd, const char* name, int length, int wanted);
// A kind of one input bundle and one output bundle, each of a fixed length:
// both lengths in one counted error when either differs, "... in.length = I
// out.length = O should be IW & OW.".
void checkLengths(const char* kind, const SD& sd, const Signal& in, const Signal& out, int inWanted,
                  int outWanted);

}  // namespace tessarel

#endif
