// Wires that more than one output drives. y has two Nots (the second one
// labelled, still a Not), s a switch and an And, t two switches. bus has two
// tri-state buffers and m a macro box with a Not inside: both may share
// their wires, so neither is reported. f has a Not and a buffer, h a Not
// and two buffers: a buffer may share a wire only with buffers, so both are
// reported with every driver. g is a macro box's output that a buffer inside
// drives: not reported. Every switch starts at ZERO, so the two on t ask
// for the same level, and e keeps every buffer floating; the Nots on f and
// h come before their buffers, so no request lands before one asked for
// earlier. Nothing is probed.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal a(1, "a"), y(1, "y"), s(1, "s"), t(1, "t"), e(1, "e"), bus(1, "bus"), m(1, "m");
    Signal f(1, "f"), g(1, "g"), h(1, "h");

    Switch(SD("1a", 0), a, 'a', Zero, "");  // 0
    Not(SD("1b", 0), a, y);                 // 1
    Not(SD("1c", "inv"), a, y);             // 2
    Switch(SD("2a", 0), s, 's', Zero, "");  // 3
    And(SD("2b", 0), (a, y), s);            // 4
    Switch(SD("3a", 0), t, 't', Zero, "");  // 5
    Switch(SD("3b", 0), t, 'u', Zero, "");  // 6
    Switch(SD("4a", 0), e, 'e', Zero, "");  // 7
    Tsb(SD("4b", 0), a, e, bus);            // 8
    Tsb(SD("4c", 0), s, e, bus);            // 9
    const SD box("5a", 0);
    Module(box, "Box", a, m);     // 10
    Not(SD(box, "aa", 0), a, m);  // 11
    Not(SD("6a", 0), a, f);       // 12
    Tsb(SD("6b", 0), a, e, f);    // 13
    const SD drive("7a", 0);
    Module(drive, "Drive", (a, e), g);  // 14
    Tsb(SD(drive, "aa", 0), a, e, g);   // 15
    Not(SD("8a", 0), a, h);             // 16
    Tsb(SD("8b", 0), a, e, h);          // 17
    Tsb(SD("8c", 0), a, e, h);          // 18
}
