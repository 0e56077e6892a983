// shift-register -- two D flip-flops in a twisted ring, stepped by a gated
// clock, choose the characters of a short text that a Stderr prints.
//
// The flip-flops form a two-stage shift register whose input is the
// inverse of its own output (a Johnson counter): on each rising edge q0
// takes the inverse of q1 and q1 takes q0, so (q1 q0) steps 00, 01, 11, 10
// and back to 00. A Mux uses (q1 q0) to pick one of four character
// constants; the Stderr prints the picked character on each rise of the
// gated clock, before the flip-flops have moved on.
//
// The Gate passes only whole clock pulses, and only those that begin while
// its enable is ONE. A PowerOn holds the flip-flops' reset until time 59;
// another opens the gate at 130, in the middle of the second clock pulse,
// which is therefore not passed. The next four pulses are, and the text
// appears; at 479 a third PowerOn stops the run before a fifth one.
//
// Run with -X, the program prints, after the component and signal counts,
//
//   Hi!
//
// and a newline, and ends by itself.
//
// Timing: the clock rises at 40 and every 78 after (high 24, XXX 5, low 44,
// XXX 5). The gated clock follows the passed pulses 17 later: it rises at
// 213, 291, 369 and 447, and the flip-flops' outputs change 13 to 17 after
// that, long after the Stderr has read the Mux.

#include "Tessarel.h"

void simnet() {
    Signal clk(1, "clk");
    Signal reset(1, "reset");
    Signal run(1, "run");
    Signal gclk(1, "gclk");
    Signal nq1(1, "nq1");
    Signal q0(1, "q0");
    Signal q1(1, "q1");
    Signal code(8, "code");
    Signal finish(1, "finish");
    // The text, one constant character code per state of (q1 q0).
    Signal H(8, 'H', "H");          // state 00
    Signal i(8, 'i', "i");          // state 01
    Signal bang(8, '!', "bang");    // state 11
    Signal newline(8, '\n', "nl");  // state 10

    Clock(SD("1a", 0), clk, 20, 21, 60, Zero);
    PowerOn(SD("2a", 0), reset, 50, One);  // ONE from 10, ZERO from 59
    PowerOn(SD("3a", 0), run, 121, Zero);  // ONE from 130

    // The gate's inputs by element: 0 the clock, 1 the enable.
    Gate(SD("1b", 0), (run, clk), gclk);

    // Each Dff's inputs by element: 0 reset, 1 clock, 2 data, 3 set; the
    // comma puts its right-hand operand first, so they are written S, D, C, R.
    Not(SD("2b", 0), q1, nq1);
    Dff(SD("1c", 0), (Zero, nq1, gclk, reset), q0);
    Dff(SD("2c", 0), (Zero, q0, gclk, reset), q1);

    // Data group k is the character for (q1 q0) = k; group 0 comes last.
    Mux(SD("1d", 0), (q1, q0), (bang, newline, i, H), code);
    // Stderr's inputs: the code, then the strobe, then the enable.
    Stderr(SD("2d", 0), (One, gclk, code));

    PowerOn(SD("3d", 0), finish, 470, Zero);  // ONE from 479
    Stop(SD("4d", 0), finish);
}
