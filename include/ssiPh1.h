// ssiPh1 -- the component constructors that a circuit description calls.
// Each checks its bundles, then registers through addStandardComponent.
// Length errors of gates, stimuli and probes end the process with exit
// status 1 at once; those of selectors are counted as fatal diagnostics,
// which stop the run after the whole description has been read.
#ifndef TESSAREL_SSIPH1_H
#define TESSAREL_SSIPH1_H

#include <string>

#include "Schmtc.h"
#include "Signal.h"

// GATES. The one-output forms drive out[0] from all wires of in. And, Or and
// Not also take wider out bundles (one gate per output wire, highest first);
// the two-bundle forms place a row of two-input gates.
void And(const SD& sd, const Signals& in, const Signal& out);
void And(const SD& sd, const Signals& in1, const Signals& in2, const Signals& out);
void Or(const SD& sd, const Signals& in, const Signal& out);
void Or(const SD& sd, const Signals& in1, const Signals& in2, const Signals& out);
void Not(const SD& sd, const Signals& in, const Signals& out);
void Nand(const SD& sd, const Signals& in, const Signal& out);
void Nor(const SD& sd, const Signals& in, const Signal& out);
void Xor(const SD& sd, const Signals& in, const Signal& out);
void Xnor(const SD& sd, const Signals& in, const Signal& out);
// ONE when its two inputs hold exactly the same level.
void MultiLevelCompare(const SD& sd, const Signals& in, const Signal& out);
// Gates with complemented inputs: inComplement enters complemented.
void Iand(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out);
void Inand(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out);
void CiOr(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out);
void CiNor(const SD& sd, const Signals& inTrue, const Signals& inComplement, const Signal& out);

// TRI-STATE BUFFER: passes in[0] to out[0] while control[0] is ONE, floats
// (HIZ) otherwise. Several may drive one wire; only one at a time drives it
// to a definite level. Each bundle must have one wire (exit 1 otherwise).
void Tsb(const SD& sd, const Signal& in, const Signal& control, const Signal& out);

// STIMULI AND CONTROL. init is a constant bundle whose first wire gives the
// start level. Switch places one component per wire of out, keys counting up
// from keyChar at the highest position.
void Switch(const SD& sd, const Signal& out, const char keyChar, const Signal& init,
            const std::string& label);
void Pulser(const SD& sd, const Signal& out, const char keyChar, const int duration,
            const Signal& init);
void PowerOn(const SD& sd, const Signal& out, const int time, const Signal& init);
void Clock(const SD& sd, const Signal& out, const int duration, const int offset, const int period,
           const Signal& init);
void Stop(const SD& sd, const Signal& in);                       // ends the run when in[0] is ONE
void Module(const SD& sd, const Signal& in, const Signal& out);  // a macro's box
void Module(const SD& sd, const char* tag, const Signal& in, const Signal& out);
void Space(const SD& sd);  // an empty cell of the layout

// PROBES. Without a display a probe writes one line per change on standard
// error; a byte probe writes its eight levels as 0, 1, X, Z and U, wire 7
// first. ProbeByte and ProbeByteH take exactly eight wires (exit 1 otherwise).
void Probe(const SD& sd, const Signal& in, const std::string& label, const int numberOfPartitions,
           const int* partitionSize);
void ProbeH(const SD& sd, const Signal& in, const std::string& label);
void ProbeByte(const SD& sd, const Signal& in, const std::string& label);
void ProbeByteH(const SD& sd, const Signal& in, const std::string& label);

// SELECTORS (length errors are counted as fatal diagnostics).
void Mux(const SD& sd, const Signals& controlIn, const Signals& dataIn, const Signals& out);
void Decoder(const SD& sd, const Signals& controlIn, const Signals& dataIn, const Signals& out);
void Encoder(const SD& sd, const Signals& dataIn, const Signals& out, const Signal& valid);

// ARITHMETIC AND COUNTING (length errors are counted as fatal diagnostics).
// dataIn holds A in elements 0..w-1 and B in w..2w-1; out = A + B mod 2^w.
void Adder(const SD& sd, const Signals& dataIn, const Signals& out);
void Increment(const SD& sd, const Signal& in, const Signal& out);  // out = in + 1
// in: element 0 clock, element 1 clear (active ZERO); counts on the clock's fall.
void Counter(const SD& sd, const Signal& in, const Signal& out);

// FLIP-FLOPS AND CLOCK GATE. Inputs by element: Dff R, C, D, S -> Q;
// Jkff R, K, C, J, S -> QP, Q; Gate C, E -> gated clock.
void Dff(const SD& sd, const Signal& in, const Signal& out);
void Jkff(const SD& sd, const Signal& in, const Signal& out);
void Gate(const SD& sd, const Signal& in, const Signal& out);

// REGISTERS.
void Register(const SD& sd, const Signal& enable, const Signal& write, const Signals& dataIn,
              const Signals& out);
void BitAddressibleRegister(const SD& sd, const Signal& clear, const Signal& set,
                            const Signal& enable, const Signal& write, const Signals& bitIn,
                            const Signals& writeAddress, const Signals& readAddress,
                            const Signals& bitOut, const Signals& registerOut);

// OUTPUT DEVICES, printing on standard error once per rise of the strobe
// while enabled. Stderr's in: elements 0-7 the character, 8 strobe, 9 enable;
// control of IntOut and HexOut: element 0 strobe, 1 enable.
void Stderr(const SD& sd, const Signals& in);
void IntOut(const SD& sd, const Signals& control, const Signals& data);
void HexOut(const SD& sd, const Signals& control, const Signals& data);

#endif
