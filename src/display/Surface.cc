// Surface -- the level colours and the marks that most surfaces ignore.

#include "display/Surface.h"

namespace tessarel {

// clang-format off
const char* const levelColours[5] = {
    "#F0FFF0",  // ZERO: honeydew
    "#FFFFFF",  // UNINITIALIZED: white
    "#FF8C00",  // XXX: dark orange
    "#FFEBCD",  // HIZ: blanched almond
    "#008000",  // ONE: green
};
// clang-format on

Surface::~Surface() = default;

void Surface::beginGroup(const char*, const char*) {}

void Surface::endGroup() {}

void Surface::beginItem(int) {}

void Surface::endItem() {}

}  // namespace tessarel
