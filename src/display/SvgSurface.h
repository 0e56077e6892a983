// SvgRecorder -- the schematic's second drawing surface: the window's
// primitives, already scaled to pixels, written down as SVG elements that
// light the pixels the X server lights for the same requests. While a
// recorder is attached to the window (Windex::recorder) every primitive comes
// here instead of going to the server. Made and read by SchematicSvg; knows
// nothing of Xlib.
#ifndef TESSAREL_DISPLAY_SVG_RECORDER_H
#define TESSAREL_DISPLAY_SVG_RECORDER_H

#include <string>

// The window's fixed font: every character advances this many pixels, and an
// image string paints its background this far above and below the baseline.
const int fontAdvance = 6;
const int fontAscent = 11;
const int fontDescent = 2;

class SvgRecorder {
public:
    // PICTURE
    int width, height;        // the window's size in pixels
    char foreground[8];       // "#RRGGBB": lines, outlines, text, the solid pane
    char background[8];       // the window's background, and what clearing paints
    char subWindowColour[8];  // the sub-window's outline
    std::string body;         // the elements drawn since the last clear, in drawing order

    // Colours are "#RRGGBB" texts; they are copied.
    SvgRecorder(int width, int height, const char* foreground, const char* background,
                const char* subWindowColour);

    // PRIMITIVES, in pixels, each with the X request's pixel rules: a thin line
    // lights both end pixels, an outline of width w spans w + 1 pixels, a fill
    // of width w spans w pixels.
    void clear();  // the whole window back to the background
    // Background over the rectangle; a width or height of 0 reaches the
    // window's right or bottom edge, as XClearArea has it.
    void clearArea(int x, int y, int w, int h);
    void fill(int x, int y, int w, int h, const char* colour);  // nothing when w or h is 0
    void line(int xs, int ys, int xe, int ye);
    void boldLine(int xs, int ys, int xe, int ye);  // two pixels wide
    void rectangle(int x, int y, int w, int h);
    // The sub-window outline: dashes of 4 pixels on, 4 off, from the top left
    // corner clockwise.
    void dashedRectangle(int x, int y, int w, int h, const char* colour);
    // An arc of the ellipse in the box (x, y, w, h), from angle1 through
    // angle2 more, in 64ths of a degree counterclockwise from three o'clock;
    // a pie slice filled with fillColour, or the outline when it is null.
    void arc(int x, int y, int w, int h, int angle1, int angle2, const char* fillColour);
    // Text whose baseline starts at (x, y), over its background box as an
    // image string paints it. Each byte is one character of ISO 8859-1.
    void text(int x, int y, const char* s);
    // A group of the elements drawn until endGroup(), with an id and a
    // title (which viewers show as a tooltip); ids are letters, digits and
    // '-' only.
    void beginGroup(const char* id, const char* title);
    void endGroup();

    // The SVG 1.1 document: the size, the background, then the body.
    std::string document() const;
};

// Appends s to out as XML character data: markup characters as entities,
// bytes above 127 as the ISO 8859-1 characters the window's font shows for
// them, control characters (which XML cannot hold) as U+FFFD.
void appendXmlText(std::string& out, const char* s);

#endif
