// static-hazard -- a static-1 hazard: an output that the Boolean algebra
// keeps at ONE dips to ZERO for a moment, and the same function written
// with its consensus term, which does not.
//
// Both forms compute the same function of the switches a, b and c:
//
//   f = a.b + a'.c           (rows 1-2, the probe f at 1f)
//   g = a.b + a'.c + b.c     (rows 4-6, the probe g at 5f)
//
// b.c is the consensus of a.b and a'.c, so g = f for every a, b and c. All
// three switches start at ONE, and f and g settle at ONE. Press a: with
// b = c = 1 the algebra says f = a + a' = 1 throughout. But a.b falls one gate
// after a does, while a'.c rises only after the inverter and its And gate,
// two gates after a. For a moment both terms are ZERO, and the Or passes that
// on: f dips. g does not, because b.c holds its Or at ONE the whole time.
// Press a again: a.b now rises before a'.c falls, and f stays ONE -- the
// hazard is on the fall of a only. With b or c at ZERO there is none at all.
//
// Keys: a, b and c toggle the switches (cells 2a, 3a and 4a). The probes
// ab (2d) and nac (1d) show the two terms of f, f (1f) and g (5f) the two
// outputs. In the window slow the run down to see the dip (-K 0000000, or
// the Left arrow): f's pane turns orange (XXX), pale green (ZERO), orange
// again and back to green, while g's stays green.
//
// Without a display (-X) the probes print one line per change. After the
// first press of a (at time T, say) they read
//
//   T+17 ab XXX, T+20 ab ZERO; T+21 nac XXX, T+30 nac ONE
//   T+27 f XXX, T+30 f ZERO, T+31 f XXX, T+40 f ONE
//
// and nothing for g. Every gate shows XXX 7 after an input change and the
// new level 10 after it; a wire leaving ONE for XXX shows XXX only at 10.
// static-hazard.test walks through these times one by one.

#include "Tessarel.h"

void simnet() {
    Signal a(1, "a"), b(1, "b"), c(1, "c");

    // THE INPUTS, shared by both forms; each starts at ONE.
    Switch(SD("2a", 0), a, 'a', One, "");
    Switch(SD("3a", 0), b, 'b', One, "");
    Switch(SD("4a", 0), c, 'c', One, "");

    // f = a.b + a'.c: two terms, and an inverter in the path of one of them.
    Signal na(1, "na"), ab(1, "ab"), nac(1, "nac"), f(1, "f");
    Not(SD("1b", 0), a, na);
    And(SD("1c", 0), (na, c), nac);
    And(SD("2c", 0), (a, b), ab);
    Or(SD("1e-2e", 0), (ab, nac), f);
    Probe(SD("1d", 0), nac, "", 0, nullptr);
    Probe(SD("2d", 0), ab, "", 0, nullptr);
    Probe(SD("1f", 0), f, "", 0, nullptr);

    // g = a.b + a'.c + b.c: the same gates again, and the consensus term.
    Signal na2(1, "na2"), ab2(1, "ab2"), nac2(1, "nac2"), bc(1, "bc"), g(1, "g");
    Not(SD("4b", 0), a, na2);
    And(SD("4c", 0), (na2, c), nac2);
    And(SD("5c", 0), (a, b), ab2);
    And(SD("6c", 0), (b, c), bc);
    Or(SD("4e-6e", 0), (ab2, nac2, bc), g);
    Probe(SD("5f", 0), g, "", 0, nullptr);
}
