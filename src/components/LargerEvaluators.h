// LargerEvaluators -- run-time behaviour of the larger components. They request their
// outputs with delays 13 (XXX) and 17 (level).
#ifndef TESSAREL_COMPONENTS_LARGER_EVALUATORS_H
#define TESSAREL_COMPONENTS_LARGER_EVALUATORS_H

void mux(int cind);
void decoder(int cind);
void encoder(int cind);

// Arithmetic and counting. adder and increment drop the carry out of the top
// bit; counter counts on the clock's fall and reads the count back from its
// own outputs.
void adder(int cind);
void increment(int cind);
void counter(int cind);

// Flip-flops and clock gate: small state machines kept in state[cind].
void dff(int cind);
void jkff(int cind);
void gate(int cind);

// Registers. The stored bits are the levels of their own output wires.
void enabledRegister(int cind);
void bitAddressibleRegister(int cind);

// Output devices: they print on standard error once per rise of the strobe
// while enabled, and drive no wires. _stderr keeps the leading underscore
// because stderr is the standard stream's own name.
void _stderr(int cind);
void intOut(int cind);
void hexOut(int cind);

#endif
