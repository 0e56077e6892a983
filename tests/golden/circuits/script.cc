// Two switches and a wire that nothing drives, for test scripts and value
// change dumps. a starts at ZERO and b at ONE; both pass XXX at time 7 and
// settle at 10. b's bundle has a's name and the idle wire's name has a space,
// so the dump has to tell wires apart: a[0], a[0]_2, two_words[0].
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal a(1, "a");
    Signal b(1, "a");
    Signal idle(1, "two words");

    Switch(SD("1a", 0), a, 'a', Zero, "");
    Switch(SD("2a", 0), b, 'b', One, "");
    Probe(SD("1b", 0), a, "", 0, nullptr);
}
