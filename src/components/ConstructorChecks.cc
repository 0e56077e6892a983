// ConstructorChecks -- the length errors of the constructors.

#include "components/ConstructorChecks.h"

#include <cstdlib>
#include <iostream>

#include "capture/CapturePhase.h"

namespace tessarel {

using std::cerr;
using std::endl;
using std::string;

// Unlike the counting functions, this ends the process at once with exit status 1 after writing
// the line, so no later error of the description is reported.
[[noreturn]] void lengthError(const string& line) {
    cerr << line << endl;
    std::exit(1);
}

// For example, lengths("in", 3, "out", 1) gives " in = 3 out = 1"; the leading space lets it
// follow other text directly.
string lengths(const char* n1, int l1, const char* n2, int l2) {
    return string(" ") + n1 + " = " + std::to_string(l1) + " " + n2 + " = " + std::to_string(l2);
}

// Adds one to the capture phase's fatal diagnostic count instead of stopping, so the caller goes
// on and later checks can report too.
void countDiagnostic(const string& head, const SD& sd, const string& tail) {
    cerr << head << " at " << sd.graphicPosition << tail << endl;
    phaseOne->fatalDiagnosticCount++;
}

string labelled(const char* kind, const SD& sd) {
    // A null decal gives the kind followed by a single space.
    return string(kind) + " " + (sd.decal ? sd.decal : "");
}

void countLengthError(const char* kind, const SD& sd, const string& lengths) {
    countDiagnostic("I/O length error--" + labelled(kind, sd), sd, lengths);
}

string lengthText(const char* name, int length) {
    return string(" ") + name + " = " + std::to_string(length);
}

void countCallLengthError(const char* kind, const SD& sd, const string& tail) {
    countDiagnostic(string("I/O length error--") + kind + "()", sd, tail);
}

string shouldBe(const string& wanted) { return " should be " + wanted + "."; }

// For example, nibble.length 5 against a wanted 4 reports "I/O length error--HexDisplay() at P
// nibble.length = 5 should be 4."; a matching length reports nothing.
void checkLength(const char* kind, const SD& sd, const char* name, int length, int wanted) {
    if (length != wanted)
        countCallLengthError(kind, sd, lengthText(name, length) + shouldBe(std::to_string(wanted)));
}

void checkLengths(const char* kind, const SD& sd, const Signal& in, const Signal& out, int inWanted,
                  int outWanted) {
    // Only one error is counted, even when both lengths differ.
    if (in.length != inWanted || out.length != outWanted)
        countCallLengthError(
            kind, sd,
            lengthText("in.length", in.length) + lengthText("out.length", out.length) +
                shouldBe(std::to_string(inWanted) + " & " + std::to_string(outWanted)));
}

}  // namespace tessarel
