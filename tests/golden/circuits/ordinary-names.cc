// A description that calls its own things done, gate, m, count, queue, root
// and tile links and runs like any other: the library keeps the names it
// uses for itself out of the global namespace. The circuit is stop.cc's,
// its probe placed only when the description's own names worked.
#include "Tessarel.h"

int done = 0;
int m = 0;
int count = 0;
int queue[3];
int root = 1;
int tile = 2;
void gate(int times) { count += times; }

void simnet() {
    Signal ck(1, "ck");
    gate(3);
    queue[0] = root + tile + m;
    done = count == 3 && queue[0] == 3;
    Clock(Designation("1a", 0), ck, 20, 5, 50, Zero);
    Stop(SD("1b", 0), ck);
    if (done) Probe(SD("1c", 0), ck, "", 0, nullptr);
}
