// Designation -- schematic designations and their nesting.

#include "Schmtc.h"

#include <cstring>

#include "capture/Text.h"

using namespace tessarel;

// A new[]-allocated text: a, then separator (when not NUL), then b; one
// allocation and one copy of each part, as a deep nesting copies its
// position text once per level.
static char* joinText(const char* a, char separator, const char* b) {
    const size_t na = std::strlen(a), nb = std::strlen(b), ns = separator ? 1 : 0;
    char* text = new char[na + ns + nb + 1];
    std::memcpy(text, a, na);
    if (separator) text[na] = separator;
    std::memcpy(text + na + ns, b, nb + 1);
    return text;
}

SD::SD(const char* pos, const char* thisDecal)
    : graphicLevel(1), graphicPosition(copyText(pos ? pos : "")), decal(copyText(thisDecal)) {}

// A nested place inherits the macro's label, extended by its own.
SD::SD(const SD& sd, const char* pos, const char* thisDecal)
    : graphicLevel(sd.graphicLevel + 1), graphicPosition(nullptr), decal(nullptr) {
    graphicPosition = joinText(sd.graphicPosition, '.', pos ? pos : "");
    if (sd.decal && thisDecal)
        decal = joinText(sd.decal, '\0', thisDecal);
    else
        decal = copyText(sd.decal ? sd.decal : thisDecal);
}

SD::SD(const SD& sd)
    : graphicLevel(sd.graphicLevel), graphicPosition(copyText(sd.graphicPosition)),
      decal(copyText(sd.decal)) {}

SD& SD::operator=(const SD& sd) {
    if (this != &sd) {
        char* position = copyText(sd.graphicPosition);
        char* label = copyText(sd.decal);
        delete[] graphicPosition;
        delete[] decal;
        graphicLevel = sd.graphicLevel;
        graphicPosition = position;
        decal = label;
    }
    return *this;
}

// A null label keeps the place unlabelled rather than failing.
// (The formatter misreads the comma operator's name.)
// clang-format off
SD SD::operator,(const char* thisDecal) const {
    // clang-format on
    SD result;
    result.graphicLevel = graphicLevel;
    result.graphicPosition = copyText(graphicPosition);
    result.decal = copyText(thisDecal);
    return result;
}

SD::SD() : graphicLevel(0), graphicPosition(nullptr), decal(nullptr) {}

SD::~SD() {
    delete[] graphicPosition;
    delete[] decal;
}
