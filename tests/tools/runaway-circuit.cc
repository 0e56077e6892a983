// A description that never finishes building: simnet loops for ever. A
// signal must still end the program, at once, with one line.
#include "Tessarel.h"

void simnet() {
    Signal a(1, "a");
    volatile unsigned long turns = 0;
    for (;;) turns = turns + 1;
}
