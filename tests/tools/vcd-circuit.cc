// vcd-circuit -- a small circuit that keeps its wires busy, for checking the
// value change dump against the probes. Every wire but the constants has a
// probe labelled with the wire's name in the dump, so the probe lines on
// standard error and the dump can be compared wire by wire.
//
// Keys a and b toggle two switches (both start at ZERO):
//   s = a xor b, c = a and b, o = s or c (that is, a or b), n = not o.
// A clock clk (ZERO from 10, ONE from 40, then rising every 78) drives a
// two-bit counter q, which is held cleared while o is ZERO and counts on the
// clock's falls otherwise. Two stages, each with an inner wire named t (the
// second one is dumped as t[0]_2), give u = not (clk and q[0]) and
// v = not (s and q[1]).

#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

#include <string>

// out = not (en and in), through a wire of its own named t; the probe on t
// shows `label`, the name the dump gives that wire.
static void stage(const char* andAt, const char* notAt, const char* probeAt,
                  const std::string& label, const Signal& en, const Signal& in, const Signal& out) {
    Signal t(1, "t");
    And(SD(andAt, 0), (en, in), t);
    Not(SD(notAt, 0), t, out);
    Probe(SD(probeAt, 0), t, label, 0, nullptr);
}

void simnet() {
    Signal a(1, "a");
    Signal b(1, "b");
    Signal s(1, "s");
    Signal c(1, "c");
    Signal o(1, "o");
    Signal n(1, "n");
    Signal clk(1, "clk");
    Signal q(2, "q");
    Signal u(1, "u");
    Signal v(1, "v");

    Switch(SD("1a", 0), a, 'a', Zero, "");
    Switch(SD("2a", 0), b, 'b', Zero, "");
    Clock(SD("4a", 0), clk, 20, 21, 60, Zero);

    Xor(SD("1b", 0), (a, b), s);
    And(SD("2b", 0), (a, b), c);
    Or(SD("1c", 0), (s, c), o);
    Not(SD("2c", 0), o, n);

    // element 0 the clock, element 1 the clear
    Counter(SD("4b", 0), (o, clk), q);

    stage("3d", "3e", "3h", "t[0]", clk, q[0], u);
    stage("4d", "4e", "4h", "t[0]_2", s, q[1], v);

    Probe(SD("1f", 0), a, "a[0]", 0, nullptr);
    Probe(SD("2f", 0), b, "b[0]", 0, nullptr);
    Probe(SD("1g", 0), s, "s[0]", 0, nullptr);
    Probe(SD("2g", 0), c, "c[0]", 0, nullptr);
    Probe(SD("3g", 0), o, "o[0]", 0, nullptr);
    Probe(SD("4g", 0), n, "n[0]", 0, nullptr);
    Probe(SD("4f", 0), clk, "clk[0]", 0, nullptr);
    ProbeH(SD("3f", 0), q, "q");
    Probe(SD("1h", 0), u, "u[0]", 0, nullptr);
    Probe(SD("2h", 0), v, "v[0]", 0, nullptr);
}
