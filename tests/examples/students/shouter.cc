// Stops its description with a message full of terminal controls: an
// escape sequence that sets a window title, a right-to-left override, a
// C1 control as UTF-8 and as a lone byte, and a bell.
#include <cstdio>
#include <cstdlib>
#include "Tessarel.h"

void simnet() {
    std::fputs("\033]0;owned\007 \xe2\x80\xae" "evil\xe2\x81\xa6 \xc2\x9b" "2J \x9b caf\xc3\xa9\n",
               stderr);
    std::exit(1);
}
