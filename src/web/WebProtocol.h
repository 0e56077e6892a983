// WebProtocol -- what travels on the page's WebSocket: the drawing commands
// the run sends (WebDrawing, one per primitive of the drawing surface, in
// pixels) and the input messages a page sends (decodePageMessage). Both are
// text, one command per line; web/page.js is the other end. src/web/README.md
// gives the whole format.
#ifndef TESSAREL_WEB_WEB_PROTOCOL_H
#define TESSAREL_WEB_WEB_PROTOCOL_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessarel {

// The paints a fill, a pie or a palette entry names, in the order of the
// palette command.
enum WebPaint {
    webForeground = 0,
    webBackground = 1,
    webONE = 2,
    webZERO = 3,
    webUNINITIALIZED = 4,
    webXXX = 5,
    webHIZ = 6,
    webCursor = 7,  // the sub-window's colour: the timing lanes' cursor
    numberOfWebPaints = 8,
};

// The longest message a page may send; a longer one closes its connection.
const std::size_t maxPageMessage = 256;

// One batch of drawing commands, appended in drawing order. Coordinates are
// pixels of the drawing, as the window's primitives pass them to Xlib; the
// page draws them by X's rules. Texts lose any line break or control
// character (each becomes a space) so that one command stays one line.
class WebDrawing {
public:
    std::string text;  // the commands so far, each ending in a line break

    void size(int w, int h);  // the drawing's size; starts a whole drawing
    // Later commands draw on drawing n: 0 the schematic, 1 the timing lanes
    // (--timing). Each frame starts on the schematic.
    void select(int drawing);
    // The colours, "#RRGGBB" each, indexed by WebPaint, and the pixel value
    // the sub-window outline is exclusive-ored with (red xor background when
    // the background is white).
    void palette(const char* const colours[numberOfWebPaints], unsigned long subWindowXor);
    void title(const char* s);                   // the window's title
    void clear();                                // everything to the background; clips do not apply
    void clearArea(int x, int y, int w, int h);  // likewise, one rectangle
    void line(int xs, int ys, int xe, int ye);   // one pixel wide, both ends drawn
    void boldLine(int xs, int ys, int xe, int ye);          // two pixels wide, butt ends
    void rectangle(int x, int y, int w, int h);             // outline: w + 1 by h + 1 pixels
    void fill(WebPaint paint, int x, int y, int w, int h);  // w by h pixels
    // Angles in 64ths of a degree, counter-clockwise from three o'clock.
    void arc(int x, int y, int w, int h, int angle1, int angle2);
    void pie(WebPaint paint, int x, int y, int w, int h, int angle1, int angle2);
    // The fixed font: 6 pixels a character, 11 above the baseline y and 2
    // below, on its background box.
    void textAt(int x, int y, const char* s);
    // Later drawing (clears aside) stays inside the union of the rectangles;
    // xywh holds count groups of x, y, w, h.
    void clip(const int* xywh, int count);
    void unclip();
    // The sub-window's dashed outline (4 on, 4 off), exclusive-ored: drawn
    // twice in one place it is gone.
    void subWindow(int x, int y, int w, int h);
    // A key of the circuit's switches and pulsers, for the page's key pad:
    // the character's code, the pixels of its component's tile (w and h 0
    // when it is not shown), and what the page shows on the key.
    void key(int code, int x, int y, int w, int h, const char* label);
    void clearAll() { text.clear(); }

private:
    void numbers(char command, const int* values, int count);
    void withText(char command, const char* s, const int* values, int count);
};

// What a page has not yet been sent, kept as its latest state rather than
// its history: the drawing of an item (a component's panes, the super
// probes, the time line, the timing lanes) replaces what the same item drew
// before, as it covers every pixel that drew; a whole repaint drops
// everything before it. So a pane that changed a thousand times costs one
// fill, and what waits for a slow page stays as small as one picture.
// Drawing outside any item keeps its place in order.
class WebBatch {
public:
    // Item keys: a component's number, or one of these.
    // (timeLineItem -1 and superProbesItem -2 are the drawing surface's)
    static constexpr int lanesItem = -3;  // drawing 1, whole each time
    static constexpr int keysItem = -4;   // the key pad's keys and where they are drawn
    static constexpr int noItem = -100;   // kept in order, never replaced

    // Appends drawing in order; an item's replaces that item's earlier one.
    // Empty drawing is ignored: an item that drew nothing keeps what it drew.
    void put(int item, std::string drawing);
    // A whole repaint of the schematic begins: everything before it, except
    // the timing lanes (a drawing of their own), is gone.
    void restart();
    // Appends what `later` holds, as if its drawing had been put here.
    void merge(const WebBatch& later);
    // The commands in order, each item at the place of its latest drawing.
    std::string text() const;
    bool empty() const { return bytes_ == 0; }
    std::size_t bytes() const { return bytes_; }
    void clear();

private:
    struct Segment {
        int item;
        std::string drawing;  // empty once replaced
    };
    std::vector<Segment> segments;
    std::unordered_map<int, std::size_t> latest;  // an item's segment
    std::size_t bytes_ = 0, dead = 0;
    bool restarted_ = false;  // began with a repaint: merging it drops what was before
};

// One input from a page, decoded as the window decodes its events
// (Windex::checkEvent): kind is a WindowEventKind, or one of the kinds below.
enum WebInputKind {
    pageDrew = 100,        // word: how many frames the page has drawn since it last said
    pageFellBehind = 101,  // the page dropped what it had not drawn: it wants a whole drawing
    lanesKey = 102,        // word: a LanesKey, typed while the timing lanes have the focus
    lanesButton = 103,     // x, y: button 1 pressed in the timing lanes
    pageAsked = 104,       // word: the page's token (1-999999), which the run's answer carries
};

// The timing lanes' keys, as the timing window takes them.
enum LanesKey {
    lanesZoomIn = 1,   // + or =
    lanesZoomOut = 2,  // -
    lanesLeft = 3,     // Left: a quarter of the view earlier
    lanesRight = 4,    // Right: later (at the present it follows again)
    lanesHome = 5,     // Home: the earliest time kept
    lanesFollow = 6,   // End: follow the present
    // When there are more lanes than the page's part holds:
    lanesUp = 7,         // Up (and the wheel, three at a time): a lane up
    lanesDown = 8,       // Down: a lane down
    lanesPageUp = 9,     // Page Up: as many as are shown
    lanesPageDown = 10,  // Page Down
};

struct WebInput {
    int kind;  // a WindowEventKind or a WebInputKind
    int word;  // the event word as the window gives it (character, key number,
               // button << 24 | x << 12 | y, x << 12 | y)
    int x, y;  // the pointer for button and drag events
    int page;  // the page it came from (WebServer's numbering)
};

// The run's answer to a page's question (pageAsked): "! token", sent to that
// page alone (WebServer::reply).
std::string pageAnswer(int token);

// Decodes one message of a page into in (page left as it is). Returns false,
// with in's kind and word unspecified, for anything that is not exactly one
// well-formed message: the server then closes that page's connection.
bool decodePageMessage(const char* data, std::size_t length, WebInput& in);

}  // namespace tessarel

#endif
