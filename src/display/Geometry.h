// Geometry -- the -g text, "WIDTHxHEIGHT+X+Y", read without an X server: the
// window's size counts whether or not a window is opened (a picture drawn
// without one has the size the window would have), and a library built
// without X11 has no Xlib to read it. Reads exactly what the X server's own
// geometry reader reads, with the same results.
#ifndef TESSAREL_DISPLAY_GEOMETRY_H
#define TESSAREL_DISPLAY_GEOMETRY_H

#include <cstddef>

namespace tessarel {

// What parseGeometry found, as bits of its result. Their values are X's, so
// a result may be handed on to the window's size hints as it is.
enum GeometryPart {
    geometryX = 0x1,           // an x offset
    geometryY = 0x2,           // a y offset
    geometryWidth = 0x4,       // a width
    geometryHeight = 0x8,      // a height
    geometryXNegative = 0x10,  // the x offset counts from the right ("-X")
    geometryYNegative = 0x20,  // the y offset counts from the bottom ("-Y")
};

// Reads "[=][WIDTH][{xX}HEIGHT][{+-}X[{+-}Y]]" and returns the parts found;
// only those are stored. A text that is not all geometry gives 0 and stores
// nothing, as does an empty or null one. As X reads it: a number may carry a
// sign of its own after the x or the offset's sign ("800x-5", "+-3"), a sign
// with no digits reads as 0, and digits beyond an int's range wrap.
int parseGeometry(const char* text, int* x, int* y, unsigned* width, unsigned* height);

// The window's -g text, made fit for the window: the user's, except that a
// size with a width or height of 0 (which X refuses: no window would be
// made, and nothing drawn) is reported on standard error and left out, so
// the default size stands; a position is kept. `usable` gets the text the
// window is made from (at most size bytes); *width and *height the size the
// text gives, or the default window's.
void windowGeometry(const char* given, char* usable, std::size_t size, int* width, int* height);

}  // namespace tessarel

#endif
