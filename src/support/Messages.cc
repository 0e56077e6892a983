// Messages -- the shared message texts.

#include "support/Messages.h"

#include <cstring>

namespace tessarel {

// For example ("out.vcd", "the value change dump", ENOENT) gives "out.vcd: cannot write the value
// change dump (No such file or directory)".
std::string cannotWriteMessage(const std::string& path, const char* what, int code) {
    return path + ": cannot write " + what + " (" + std::strerror(code) + ")";
}

const char* const displayHint =
    "Use -X to run without a window, --web to show it in a browser, or set DISPLAY to an X "
    "server.";

}  // namespace tessarel
