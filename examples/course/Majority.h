// Majority -- a voting gate written outside the library, through the
// component-author interface (Component.h): out[0] follows most of its
// inputs.
#ifndef COURSE_MAJORITY_H
#define COURSE_MAJORITY_H

#include "Tessarel.h"

// Places one majority gate. Only while the description runs.
//
// out[0] is ONE when more than half of the wires of in are ONE, ZERO when
// more than half are ZERO, and XXX otherwise (a tie, or too many wires at
// XXX, HIZ or UNINITIALIZED). Like the library's gates it shows XXX 7 time
// units after an input change and the new level 10 after it. An out of
// other than one wire, or an empty in, ends the process with exit status 1
// and one line "ERROR -- Majority at <position> ..." on standard error.
void Majority(const SD& sd, const Signal& in, const Signal& out);

#endif
