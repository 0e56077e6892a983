// Messages -- the shared message texts.

#include "support/Messages.h"

#include <cstring>

std::string cannotWriteMessage(const std::string& path, const char* what, int code) {
    return path + ": cannot write " + what + " (" + std::strerror(code) + ")";
}
