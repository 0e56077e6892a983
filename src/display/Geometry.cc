// Geometry -- reading the -g text.

#include "display/Geometry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "display/Window.h"

namespace tessarel {

using std::cerr;
using std::endl;

// An optional sign, then decimal digits, read as far as they go; *end is
// left after them. The sign alone counts as read (its value is 0): only a
// text with neither sign nor digit reads nothing (*end == text). Digits
// beyond an int's range wrap, as in two's complement.
static int readInteger(const char* text, const char** end) {
    bool negative = false;
    if (*text == '+') {
        ++text;
    } else if (*text == '-') {
        negative = true;
        ++text;
    }
    unsigned value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10u + unsigned(*text - '0');
    *end = text;
    return static_cast<int>(negative ? 0u - value : value);
}

// An offset after its sign: "+N" or "-N", where N may carry a sign of its own.
static bool readOffset(const char** at, int* value, bool* negative) {
    *negative = **at == '-';
    const char* start = ++*at;
    const char* end;
    const int read = readInteger(start, &end);
    if (end == start) return false;
    *value = *negative ? static_cast<int>(0u - static_cast<unsigned>(read)) : read;
    *at = end;
    return true;
}

int parseGeometry(const char* text, int* x, int* y, unsigned* width, unsigned* height) {
    if (!text || !*text) return 0;
    if (*text == '=') ++text;
    int mask = 0;
    unsigned w = 0, h = 0;
    int xv = 0, yv = 0;
    const char* at = text;
    const char* end;
    // A width starts with anything but a sign or a lower-case x; an upper-case
    // X there is no number, and the text is no geometry.
    if (*at != '+' && *at != '-' && *at != 'x') {
        w = static_cast<unsigned>(readInteger(at, &end));
        if (end == at) return 0;
        at = end;
        mask |= geometryWidth;
    }
    if (*at == 'x' || *at == 'X') {
        ++at;
        h = static_cast<unsigned>(readInteger(at, &end));
        if (end == at) return 0;
        at = end;
        mask |= geometryHeight;
    }
    if (*at == '+' || *at == '-') {
        bool negative;
        if (!readOffset(&at, &xv, &negative)) return 0;
        mask |= geometryX | (negative ? geometryXNegative : 0);
        if (*at == '+' || *at == '-') {
            if (!readOffset(&at, &yv, &negative)) return 0;
            mask |= geometryY | (negative ? geometryYNegative : 0);
        }
    }
    if (*at != '\0') return 0;
    if (mask & geometryX) *x = xv;
    if (mask & geometryY) *y = yv;
    if (mask & geometryWidth) *width = w;
    if (mask & geometryHeight) *height = h;
    return mask;
}

void windowGeometry(const char* given, char* usable, std::size_t size, int* width, int* height) {
    int gx, gy;
    unsigned gw = 0, gh = 0;
    const int mask = parseGeometry(given, &gx, &gy, &gw, &gh);
    const bool noWidth = (mask & geometryWidth) && gw == 0;
    const bool noHeight = (mask & geometryHeight) && gh == 0;
    const char* kept = given;
    if (noWidth || noHeight) {
        cerr << program_invocation_name << ": window size of -g " << given
             << " has a side of 0 -- ignored" << endl;
        kept = std::strpbrk(given, "+-");
        if (!kept) kept = "";
    }
    std::snprintf(usable, size, "%s", kept);
    const int taken = noWidth || noHeight ? 0 : mask;
    *width = (taken & geometryWidth) ? static_cast<int>(gw) : defaultWindowWidth;
    *height = (taken & geometryHeight) ? static_cast<int>(gh) : defaultWindowHeight;
}

}  // namespace tessarel
