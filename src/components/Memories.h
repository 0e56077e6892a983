// Memories -- the RAM and the ROM: constructors, evaluators, and the words
// they hold beside the wires.
#ifndef TESSAREL_COMPONENTS_MEMORIES_H
#define TESSAREL_COMPONENTS_MEMORIES_H

#include "Signal.h"

namespace tessarel {

void ram(int cind);
void rom(int cind);

// The present level of bit of word in the memory of component cind (a RAM
// or a ROM), for tests and tools that look inside.
SignalValue memoryLevel(int cind, long word, int bit);

}  // namespace tessarel

#endif
