// ROMs whose files are each refused, every one with its line naming the
// file (and the line), before the capture stops: a 12-bit word too wide in
// Intel HEX, a file with no word, a record written without its ':' (read
// as a plain word too wide for 8 bits), an escape character in a raw file,
// and a folder.
#include "Tessarel.h"

void simnet() {
    Signal a(3, "a"), w12(12, "w12"), w4(4, "w4"), w8(8, "w8");
    Rom(SD("1a", 0), a, w12, "memories/wide.hex", "wide");
    Rom(SD("1b", 0), a, w4, "memories/empty.hex", "empty");
    Rom(SD("1c", 0), a, w8, "memories/no-colon.hex", "no-colon");
    Rom(SD("1d", 0), a, w4, "memories/escape.hex", "escape");
    Rom(SD("2a", 0), a, w4, "memories", "folder");
}
