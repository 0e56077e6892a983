// Every length error of the larger components, each counted: the
// description runs to its end (sound placements sit between the faulty
// ones and report nothing), then the count stops the run with exit status 1.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal w1(1, "w1");
    Signal w2(2, "w2");
    Signal w3(3, "w3");
    Signal w4(4, "w4");
    Signal w9(9, "w9");
    Signal w31(31, "w31");
    Signal w32(32, "w32");
    Signal w40(40, "w40");

    Adder(SD("1a", 0), w3, w2);  // 3 data wires for 2 outputs
    Adder((SD("1b", 0), "Sum"), w4, w1);  // 4 for 1, with a label
    Adder(SD("1c", 0), w4, w2);  // sound
    Increment(SD("2a", 0), w2, w3);  // fewer inputs than outputs
    Increment(SD("2b", 0), w3, w2);  // sound: the top input is unused
    Counter(SD("2c", 0), w3, w4);  // clock and clear are two wires
    Counter(SD("2d", 0), w2, w1);  // sound
    Dff(SD("3a", 0), w4, w2);
    Jkff(SD("3b", 0), w4, w2);
    Gate(SD("3c", 0), w2, w2);
    Register((SD("4a", 0), "Acc"), w2, w1, w3, w3);  // a two-wire enable
    Register(SD("4b", 0), w1, w1, w3, w2);  // data and out differ
    // a two-wire write and a one-wire read address: both lines
    BitAddressibleRegister(SD("5a", 0), w1, w1, w1, w2, w1, w2, w1, w1, w4);
    // addresses of two wires but three cells
    BitAddressibleRegister((SD("5b", 0), "Bits"), w1, w1, w1, w1, w1, w2, w2, w1, w3);
    Stderr(SD("6a", 0), w9);
    IntOut(SD("6b", 0), w1, w32);  // both lines
    IntOut(SD("6c", 0), w2, w31);  // sound: 31 wires fit
    HexOut(SD("6d", 0), (w1, w2), w40);  // no width limit, but three controls
}
