// Displays -- the seven-segment and hexadecimal displays. Like the probes
// they drive nothing: they watch their wires as data inputs, and each
// change calls their drawing (the digit in the window or a picture, or a
// line on standard error without a display).

#include "components/Displays.h"

#include <iostream>
#include <string>

#include "ssiPh1.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "display/DisplayPhase.h"
#include "display/IconShapes.h"
#include "display/Panes.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

using std::string;

// =============================================================================
// Constructors

static void placeDisplay(ComponentKind kind, void (*drawDynamic)(int), const char* decal,
                         const string& label, const SD& sd, const Signal& in) {
    ComponentRecord r(kind, label.empty() ? decal : label.c_str(), sd);
    r.icon = rectIcon;
    r.drawDynamic = drawDynamic;
    r.dataIn = &in;
    registerComponent(r);
}

// =============================================================================
// Drawing

// Segments a (bit 0) to g (bit 6) lit for each digit 0-9, A, b, C, d, E, F.
static const unsigned char digitSegments[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                                0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};

void hexSegments(const SignalValue nibble[4], SignalValue segments[8]) {
    int fixed = 0, loose = 0;
    SignalValue unsure = UNINITIALIZED;
    for (int i = 0; i < 4; i++) {
        if (nibble[i] == ONE) fixed |= 1 << i;
        if (!definite(nibble[i])) loose |= 1 << i;
        if (nibble[i] == XXX || nibble[i] == HIZ) unsure = XXX;
    }
    // The segments lit by every allowed number (on), and by any (any).
    unsigned on = 0x7F, any = 0;
    int sub = 0;
    do {
        on &= digitSegments[fixed | sub];
        any |= digitSegments[fixed | sub];
        sub = (sub - loose) & loose;
    } while (sub != 0);
    for (int s = 0; s < 7; s++) segments[s] = (on >> s & 1) ? ONE : !(any >> s & 1) ? ZERO : unsure;
    segments[7] = ZERO;
}

static void reportLine(int cind, const string& value) {
    std::cerr << "Time = " << phaseFour->time << "  Display " << phaseTwo->decal[cind] << " at "
              << phaseTwo->rcpos[cind] << "  Value = " << value << std::endl;
}

void sevenSegment(int cind) {
    SignalValue seg[8];
    for (int i = 0; i < 8; i++) seg[i] = dataLevel(cind, i);
    if (phaseFive->windexPointer->hasDisplay()) {
        const ScreenTile& t = phaseTwo->tile[cind];
        drawSegments(t.x, t.y, t.w, t.h, seg);
        return;
    }
    string letters;                                           // the point first, then g down to a
    for (int i = 7; i >= 0; i--) letters += "0UXZ1"[seg[i]];  // in the order of SignalValue
    reportLine(cind, letters);
}

void hexDisplay(int cind) {
    SignalValue nibble[4], seg[8];
    for (int i = 0; i < 4; i++) nibble[i] = dataLevel(cind, i);
    if (phaseFive->windexPointer->hasDisplay()) {
        hexSegments(nibble, seg);
        const ScreenTile& t = phaseTwo->tile[cind];
        drawSegments(t.x, t.y, t.w, t.h, seg);
        return;
    }
    const int v = integerFromSignals(4, phaseTwo->dataInputs[cind]);
    // The digit spelled as the segments draw it: A, C, E and F in capitals, b
    // and d small, as a capital B and D would look like 8 and 0.
    reportLine(cind, v < 0 ? string("X") : string(1, "0123456789AbCdEF"[v]));
}

}  // namespace tessarel

using namespace tessarel;

void SevenSegment(const SD& sd, const Signals& segments, const string& label) {
    checkLength("SevenSegment", sd, "segments.length", segments.length, 8);
    placeDisplay(ComponentKind::SevenSegment, sevenSegment, "7Seg", label, sd, segments);
}

void HexDisplay(const SD& sd, const Signals& nibble, const string& label) {
    checkLength("HexDisplay", sd, "nibble.length", nibble.length, 4);
    placeDisplay(ComponentKind::HexDisplay, hexDisplay, "Hex", label, sd, nibble);
}
