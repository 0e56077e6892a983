// VectorSource -- a stimulus component that applies test vectors read from a
// file, one per period, and writes the levels of the sampled wires at the end
// of each period. Used by benchmark descriptions (bench-circuit.cc); it
// registers through addStandardComponent like the library's own kinds.
#ifndef TESSAREL_VECTORSOURCE_H
#define TESSAREL_VECTORSOURCE_H

#include "Schmtc.h"
#include "Signal.h"

// Places one vector source. Only while the description runs.
//
// vectorPath holds one line per vector, one character 0 or 1 per wire of
// inputs (element 0 first), each line ended by "\n". Vector k (from 0) is
// requested on inputs at time k * period, with the delays of the basic
// gates (XXX at +7, the level at +10); at time k * period + period - 1 the
// levels of the wires of samples (element 0 first) are appended to the file
// outputPath as one line: 0, 1, or x, u, z for XXX, UNINITIALIZED, HIZ. The
// file is created (emptied) at the start and at every restart of the run;
// a null outputPath writes no file. After the last vector, finished is
// driven ONE (a Stop on it ends the run); until then it is ZERO. When
// finished has become ONE, one line "Events applied: N" on standard error
// gives the kernel's count of applied events so far.
//
// samples are read, not inputs: their changes do not activate the source,
// which is woken only at the times above, by a private wire that it drives
// itself. A vector file that cannot be read, is empty, or has a line of
// another width or with other characters, an output file that cannot be
// created, or a period below 2 ends the process with exit status 1 and one
// line "ERROR -- VectorSource at <position> ...".
void VectorSource(const SD& sd, const Signal& inputs, const Signal& samples, const Signal& finished,
                  int period, const char* vectorPath, const char* outputPath);

#endif
