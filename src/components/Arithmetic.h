// Arithmetic -- the adder, the incrementer and the counter.
#ifndef TESSAREL_COMPONENTS_ARITHMETIC_H
#define TESSAREL_COMPONENTS_ARITHMETIC_H

namespace tessarel {

// adder and increment drop the carry out of the top bit; counter counts on
// the clock's fall and reads the count back from its own outputs.
void adder(int cind);
void increment(int cind);
void counter(int cind);

}  // namespace tessarel

#endif
