// BenchNetlist -- a .bench netlist as a macro of the library's own gates and
// flip-flops, laid out by logic level so that the schematic reads from inputs to outputs.
// Used by circuit descriptions (bench-circuit.cc); calls only the
// description interface.
#ifndef TESSAREL_BENCHNETLIST_H
#define TESSAREL_BENCHNETLIST_H

#include "BenchFile.h"
#include "Schmtc.h"
#include "Signal.h"

// Reads the netlist at path. Only while the description runs; a file that
// cannot be read or does not parse ends the process with exit status 1 and
// one line "ERROR -- netlist path:line: what" on standard error.
BenchFile loadBenchFile(const char* path);

// Declares one wire per primary input, named after its net; element k is the
// net of INPUT line k.
Signal benchInputs(const BenchFile& netlist);

// The macro: draws a box labelled with the netlist's name at sd and places
// inside it one gate per netlist gate, with the library's constructors (and,
// nand, or, nor, xor, xnor, not; buf as a one-input And), and one Dff per
// flip-flop, each labelled with its output net, which is one wire of its
// own. inputs (from benchInputs) are the primary inputs. Returns the primary
// outputs: element k is the net of OUTPUT line k, so an output that is also
// a primary input is that input's wire.
//
// clock and reset (one wire each) serve a netlist with flip-flops: every
// Dff takes its D input on the rise of clock, and reset ONE clears it to
// ZERO (its set input is Zero). They are not looked at, and may be
// noWires(), when the netlist has no flip-flops.
//
// Layout: the flip-flops stand in column 0, in file order; a gate of level L
// (1 + the highest level of its inputs) in column L - 1, or L when there are
// flip-flops, row k for the k-th gate of that level in file order. Labels
// are single letters, so a netlist deeper or wider than 26 nests its grid:
// the row and column numbers are split into digits of at most 26 values,
// one cell field per digit, outermost first. With blocks of R rows and C
// columns, "ba.cd" is row 1 * R + 2, column 0 * C + 3. Space cells pad the
// inner grids to one size, so that the blocks line up.
Signal BenchNetlist(const SD& sd, const BenchFile& netlist, const Signal& inputs,
                    const Signal& clock = noWires(), const Signal& reset = noWires());

#endif
