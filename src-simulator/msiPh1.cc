// msiPh1 -- constructors of the larger components. A length error here is
// counted as a fatal diagnostic and the component is registered anyway, so
// that one run reports every error of a description.

#include <iostream>
#include <string>

#include "Ph1.h"
#include "addStCmp.h"
#include "iconData.h"
#include "msiRT.h"
#include "ssiPh1.h"

using std::cerr;
using std::endl;

// Reports one length error of the kind at sd and counts it.
static void countLengthError(const char* kind, const SD& sd, const std::string& lengths) {
    cerr << "I/O length error--" << kind << " " << (sd.decal ? sd.decal : "") << " at "
         << sd.graphicPosition << lengths << endl;
    phaseOne->fatalDiagnosticCount++;
}

// 2^bits as a wire count; widths no bundle can reach give a count no bundle matches.
static long long powerOfTwo(int bits) { return bits < 40 ? 1LL << bits : -1; }

static std::string lengthText(const char* name, int length) {
    return std::string(" ") + name + " = " + std::to_string(length);
}

void Mux(const SD& sd, const Signals& controlIn, const Signals& dataIn, const Signals& out) {
    if (dataIn.length != out.length * powerOfTwo(controlIn.length))
        countLengthError("Mux", sd,
                         lengthText("dataIn.length", dataIn.length) +
                             lengthText("controlIn.length", controlIn.length) +
                             lengthText("out.length", out.length));
    addStandardComponent(mux, rectIcon, "Mux", sd, dataIn, controlIn, out);
}

void Decoder(const SD& sd, const Signals& controlIn, const Signals& dataIn, const Signals& out) {
    if (out.length != powerOfTwo(dataIn.length) || controlIn.length != 1)
        countLengthError("Decoder", sd,
                         lengthText("dataIn.length", dataIn.length) +
                             lengthText("controlIn.length", controlIn.length) +
                             lengthText("out.length", out.length));
    addStandardComponent(decoder, rectIcon, "Decoder", sd, dataIn, controlIn, out);
}

// The valid flag follows the number's wires: (valid, out) puts out first.
void Encoder(const SD& sd, const Signals& dataIn, const Signals& out, const Signal& valid) {
    if (dataIn.length != powerOfTwo(out.length) || valid.length != 1)
        countLengthError("Encoder", sd,
                         lengthText("dataIn.length", dataIn.length) +
                             lengthText("out.length", out.length) +
                             lengthText("valid.length", valid.length));
    addStandardComponent(encoder, rectIcon, "Encoder", sd, dataIn, Signal(0, "UnNamed"),
                         (valid, out));
}
