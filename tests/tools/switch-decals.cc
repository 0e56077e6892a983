// A switch over two wires, labelled "a", keys from '1': each wire's label
// shows its own key and its own name, 1:a[1] on a[1] and 2:a[0] on a[0]. A
// second, unlabelled switch over three wires of b shows x:b[2], y:b[1],
// z:b[0]. Its picture (--svg) holds these texts.
#include "Tessarel.h"

void simnet() {
    Signal a(2, "a"), b(3, "b");
    Switch(SD("1a", 0), a, '1', Zero, "a");
    Switch(SD("2a", 0), b, 'x', Zero, "");
    Probe(SD("1b", 0), a, "", 0, nullptr);
    Probe(SD("2b", 0), b, "", 0, nullptr);
}
