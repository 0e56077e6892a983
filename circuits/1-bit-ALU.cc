// 1-bit-ALU -- a one-bit arithmetic and logic unit with a carry input and a
// two-bit operation select, the circuit that comes with Tessarel.
//
// Keys: c, a and b toggle the carry and the operands; 1 and 0 toggle the
// select bits s[1] and s[0]. The probes show the result z (cell 3c) and the
// carry out c_out (cell 1c):
//
//   s[1] s[0]   z                 c_out
//    0    0     a xor b xor c     carry of a + b + c
//    0    1     not a             0
//    1    0     a and b           0
//    1    1     a or b            0
//
// All switches start at ZERO, so z and c_out settle at ZERO. Press a: z
// becomes ONE. Press b as well: z ZERO, c_out ONE. Press 1: z = a and b = ONE,
// c_out ZERO. Control-m shows the gates inside the ALU box, Control-z those
// inside the full adder too. Without a display (-X) the probes print one line
// per change and the program ends once the circuit has settled.

#include "Tessarel.h"

// Sum = a xor b xor CarryIn; CarryOut = (a and b) or (CarryIn and (a xor b)).
void Full_Adder(const SD& coord, const Signal& CarryIn, const Signal& a, const Signal& b,
                const Signal& CarryOut, const Signal& Sum) {
    Module(coord, "Full_Adder", (CarryIn, a, b), (CarryOut, Sum));

    Signal x(1, "x");
    Signal y(1, "y");
    Signal z(1, "z");

    Xor(SD(coord, "aa", 0), (a, b), x);
    Xor(SD(coord, "ab", 0), (x, CarryIn), Sum);
    And(SD(coord, "bb", 0), (a, b), y);
    And(SD(coord, "cb", 0), (CarryIn, x), z);
    Or(SD(coord, "bc-cc", 0), (y, z), CarryOut);
}

// The four results side by side, and a multiplexer that picks one by s.
// Only the sum has a carry: c_out is the adder's carry when s is 00.
void One_Bit_ALU(const SD& coord, const Signal& a, const Signal& b, const Signal& c_in,
                 const Signal& s, const Signal& z, const Signal& c_out) {
    Module(coord, "One_Bit_ALU", (a, b, c_in, s), (z, c_out));

    Signal c_outX(1, "c_outX");
    Signal Out_Sum(1, "Out_Sum");
    Signal Out_Not(1, "Out_Not");
    Signal Out_And(1, "Out_And");
    Signal Out_Or(1, "Out_Or");
    Signal ns1(1, "ns1");
    Signal ns0(1, "ns0");

    Full_Adder(SD(coord, "aa", 0), a, b, c_in, c_outX, Out_Sum);
    Not(SD(coord, "aa", 0), a, Out_Not);
    And(SD(coord, "aa", 0), (a, b), Out_And);
    Or(SD(coord, "aa", 0), (a, b), Out_Or);

    // Data input k is selected by the number s[1]*2 + s[0].
    Mux(SD(coord, "ab", 0), (s[1], s[0]), (Out_Or, Out_And, Out_Not, Out_Sum), z);
    Not(SD(coord, "ab", 0), s[1], ns1);
    Not(SD(coord, "ab", 0), s[0], ns0);
    And(SD(coord, "ab", 0), (ns1, ns0, c_outX), c_out);
}

void simnet() {
    Signal c(1, "c");
    Signal a(1, "a");
    Signal b(1, "b");
    Signal y(1, "y");
    Signal x(1, "x");
    Signal z(1, "z");
    Signal c_out(1, "c_out");

    Switch(SD("1a", 0), c, 'c', Zero, "");
    Switch(SD("3a", 0), a, 'a', Zero, "");
    Switch(SD("4a", 0), b, 'b', Zero, "");
    Switch(SD("6a", 0), y, '1', Zero, "");
    Switch(SD("7a", 0), x, '0', Zero, "");

    One_Bit_ALU(SD("2b-5b", 0), a, b, c, (y, x), z, c_out);

    Probe(SD("3c", 0), z, "", 0, 0);
    Probe(SD("1c", 0), c_out, "", 0, 0);
}
