// Switches whose start level is not a definite one, each watched by a probe:
// key x starts at XXX (from time 7), u at UNINITIALIZED (it never changes)
// and z at HIZ (from time 10, floating needs no XXX first). In a window
// their panes show a cross, one rising diagonal and a middle line.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal x(1, "x"), u(1, "u"), z(1, "z");
    Signal unknown(1, XXX, 1, "unknown");
    Signal unset(1, UNINITIALIZED, 1, "unset");
    Signal floating(1, HIZ, 1, "floating");

    Switch(SD("1a", 0), x, 'x', unknown, "");
    Switch(SD("2a", 0), u, 'u', unset, "");
    Switch(SD("3a", 0), z, 'z', floating, "");
    Probe(SD("1b", 0), x, "", 0, nullptr);
    Probe(SD("2b", 0), u, "", 0, nullptr);
    Probe(SD("3b", 0), z, "", 0, nullptr);
}
