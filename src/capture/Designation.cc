// Designation -- schematic designations and their nesting.

#include "Schmtc.h"

#include <string>

#include "capture/Text.h"

SD::SD(const char* pos, const char* thisDecal)
    : graphicLevel(1), graphicPosition(copyText(pos ? pos : "")), decal(copyText(thisDecal)) {}

// A nested place inherits the macro's label, extended by its own.
SD::SD(const SD& sd, const char* pos, const char* thisDecal)
    : graphicLevel(sd.graphicLevel + 1), graphicPosition(nullptr), decal(nullptr) {
    std::string position = std::string(sd.graphicPosition) + "." + (pos ? pos : "");
    graphicPosition = copyText(position.c_str());
    if (sd.decal && thisDecal)
        decal = copyText((std::string(sd.decal) + thisDecal).c_str());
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
