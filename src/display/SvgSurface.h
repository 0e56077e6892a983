// SvgSurface -- the picture's drawing surface: every request, already in
// pixels, written down as SVG elements that light the pixels the window
// lights for it (Surface.h has the rules). Drawn on by the schematic's
// passes for SchematicSvg and by the timing diagram for its picture; knows
// nothing of Xlib.
#ifndef TESSAREL_DISPLAY_SVG_SURFACE_H
#define TESSAREL_DISPLAY_SVG_SURFACE_H

#include <string>

#include "display/Surface.h"

namespace tessarel {

class SvgSurface : public Surface {
public:
    // PICTURE
    int width, height;        // the window's size in pixels
    char foreground[8];       // "#RRGGBB": lines, outlines, text, the solid pane
    char background[8];       // the window's background, and what clearing paints
    char subWindowColour[8];  // the sub-window's outline
    std::string body;         // the elements drawn since the last clear, in drawing order

    // Colours are "#RRGGBB" texts; they are copied.
    SvgSurface(int width, int height, const char* foreground, const char* background,
               const char* subWindowColour);

    void clear() override;  // drops everything drawn so far
    void clearArea(int x, int y, int w, int h) override;
    void line(int xs, int ys, int xe, int ye) override;
    void boldLine(int xs, int ys, int xe, int ye) override;
    void rectangle(int x, int y, int w, int h) override;
    void arc(int x, int y, int w, int h, int angle1, int angle2) override;
    void fill(int x, int y, int w, int h, Paint paint) override;
    void pie(int x, int y, int w, int h, int angle1, int angle2, Paint paint) override;
    void text(int x, int y, const char* s) override;
    void subWindowOutline(int x, int y, int w, int h) override;
    // The picture is always drawn whole.
    void setClip(const PixelRect*, int) override {}
    void clearClip() override {}
    // A group element with the id and a title (which viewers show as a
    // tooltip).
    void beginGroup(const char* id, const char* title) override;
    void endGroup() override;

    // A fill in a colour given as "#RRGGBB".
    void fillColour(int x, int y, int w, int h, const char* colour);
    // The "#RRGGBB" of a paint.
    const char* colourOf(Paint paint) const;

    // The SVG 1.1 document: the size, the background, then the body.
    std::string document() const;

private:
    // The ellipse's arc, as a pie filled with fillColour when it is given.
    void ellipse(int x, int y, int w, int h, int angle1, int angle2, const char* fillColour);
};

// Appends s to out as XML character data: markup characters as entities,
// bytes above 127 as the ISO 8859-1 characters the window's font shows for
// them, control characters (which XML cannot hold) as U+FFFD.
void appendXmlText(std::string& out, const char* s);

}  // namespace tessarel

#endif
