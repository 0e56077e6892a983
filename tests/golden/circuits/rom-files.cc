// A ROM of 65536 16-bit words (128 KiB of Intel HEX) loaded from
// memories/past-64k.hex, addressed by sixteen switches (a, a[15] the key a
// down to a[0] the key p; all start at ZERO: XXX at 7, ZERO at 10). The
// file, after a byte-order mark, with lower-case digits and CRLF lines,
// gives word 0x8001 (bytes 0x10002 and 0x10003) under the linear base
// 0x10000, then words 0 and 1 under the base 0 again.
#include "Tessarel.h"

void simnet() {
    Signal a(16, "a"), d(16, "d");
    Switch(SD("1a", 0), a, 'a', Zero, "");
    Rom(SD("1b", 0), a, d, "memories/past-64k.hex", "rom");
}
