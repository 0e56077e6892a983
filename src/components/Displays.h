// Displays -- the seven-segment and hexadecimal displays: constructors, and
// the drawing called when an input changes.
#ifndef TESSAREL_COMPONENTS_DISPLAYS_H
#define TESSAREL_COMPONENTS_DISPLAYS_H

#include "Signal.h"

namespace tessarel {

void sevenSegment(int cind);
void hexDisplay(int cind);

// The segments a to g (0 to 6) and the point (7) that a hexadecimal display
// shows for its four levels, element 0 least significant: a segment that
// every number the undefined levels allow lights alike is ONE or ZERO, any
// other XXX (UNINITIALIZED when no level is XXX or HIZ). The point is ZERO.
void hexSegments(const SignalValue nibble[4], SignalValue segments[8]);

}  // namespace tessarel

#endif
