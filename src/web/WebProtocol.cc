// WebProtocol -- encoding drawing commands and decoding the pages' messages.

#include "web/WebProtocol.h"

#include <cstdio>

#include "display/Window.h"

namespace tessarel {

// =============================================================================
// Drawing commands: a letter, then decimal numbers, each after one space; a
// text, when the command has one, after the numbers and one more space, to
// the end of the line.

void WebDrawing::numbers(char command, const int* values, int count) {
    text += command;
    char digits[16];
    for (int i = 0; i < count; i++) {
        std::snprintf(digits, sizeof digits, " %d", values[i]);
        text += digits;
    }
    text += '\n';
}

void WebDrawing::withText(char command, const char* s, const int* values, int count) {
    numbers(command, values, count);
    text.back() = ' ';
    for (const char* p = s; *p; p++) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A byte above 127 would not be UTF-8, which a text frame must be,
        // and the page's font has no glyph for it: it leaves a blank cell.
        text += c < 32 || c >= 127 ? ' ' : static_cast<char>(c);
    }
    text += '\n';
}

void WebDrawing::size(int w, int h) {
    const int v[] = {w, h};
    numbers('S', v, 2);
}

void WebDrawing::palette(const char* const colours[numberOfWebPaints], unsigned long subWindowXor) {
    text += 'P';
    for (int i = 0; i < numberOfWebPaints; i++) {
        text += ' ';
        text += colours[i];
    }
    char mask[16];
    std::snprintf(mask, sizeof mask, " #%06lx\n", subWindowXor & 0xFFFFFFul);
    text += mask;
}

void WebDrawing::select(int drawing) { numbers('V', &drawing, 1); }

void WebDrawing::title(const char* s) { withText('W', s, nullptr, 0); }

void WebDrawing::clear() { numbers('C', nullptr, 0); }

void WebDrawing::clearArea(int x, int y, int w, int h) {
    const int v[] = {x, y, w, h};
    numbers('A', v, 4);
}

void WebDrawing::line(int xs, int ys, int xe, int ye) {
    const int v[] = {xs, ys, xe, ye};
    numbers('L', v, 4);
}

void WebDrawing::boldLine(int xs, int ys, int xe, int ye) {
    const int v[] = {xs, ys, xe, ye};
    numbers('B', v, 4);
}

void WebDrawing::rectangle(int x, int y, int w, int h) {
    const int v[] = {x, y, w, h};
    numbers('R', v, 4);
}

void WebDrawing::fill(WebPaint paint, int x, int y, int w, int h) {
    const int v[] = {paint, x, y, w, h};
    numbers('F', v, 5);
}

void WebDrawing::arc(int x, int y, int w, int h, int angle1, int angle2) {
    const int v[] = {x, y, w, h, angle1, angle2};
    numbers('O', v, 6);
}

void WebDrawing::pie(WebPaint paint, int x, int y, int w, int h, int angle1, int angle2) {
    const int v[] = {paint, x, y, w, h, angle1, angle2};
    numbers('E', v, 7);
}

void WebDrawing::textAt(int x, int y, const char* s) {
    const int v[] = {x, y};
    withText('T', s, v, 2);
}

void WebDrawing::clip(const int* xywh, int count) {
    text += 'K';
    char digits[16];
    for (int i = 0; i < 4 * count; i++) {
        std::snprintf(digits, sizeof digits, " %d", xywh[i]);
        text += digits;
    }
    text += '\n';
}

void WebDrawing::unclip() { numbers('U', nullptr, 0); }

void WebDrawing::subWindow(int x, int y, int w, int h) {
    const int v[] = {x, y, w, h};
    numbers('D', v, 4);
}

void WebDrawing::key(int code, int x, int y, int w, int h, const char* label) {
    const int v[] = {code, x, y, w, h};
    withText('Y', label, v, 5);
}

// =============================================================================
// Batches that keep the latest state

void WebBatch::put(int item, std::string drawing) {
    if (drawing.empty()) return;
    if (item != noItem) {
        auto found = latest.find(item);
        if (found != latest.end()) {
            Segment& old = segments[found->second];
            bytes_ -= old.drawing.size();
            old.drawing.clear();
            old.drawing.shrink_to_fit();
            dead++;
        }
        latest[item] = segments.size();
    }
    bytes_ += drawing.size();
    segments.push_back(Segment{item, std::move(drawing)});
    // Replaced segments are swept out once they are as many as the rest, so
    // a batch that is never sent stays in proportion to what it shows.
    if (dead > 64 && dead * 2 > segments.size()) {
        std::vector<Segment> kept;
        kept.reserve(segments.size() - dead);
        latest.clear();
        for (Segment& g : segments) {
            if (g.drawing.empty()) continue;
            if (g.item != noItem) latest[g.item] = kept.size();
            kept.push_back(std::move(g));
        }
        segments.swap(kept);
        dead = 0;
    }
}

void WebBatch::restart() {
    std::string lanes;
    auto found = latest.find(lanesItem);
    if (found != latest.end()) lanes = std::move(segments[found->second].drawing);
    clear();
    restarted_ = true;
    put(lanesItem, std::move(lanes));
}

void WebBatch::merge(const WebBatch& later) {
    if (later.restarted_) restart();
    for (const Segment& g : later.segments)
        if (!g.drawing.empty()) put(g.item, g.drawing);
}

std::string WebBatch::text() const {
    std::string all;
    all.reserve(bytes_);
    for (const Segment& g : segments) all += g.drawing;
    return all;
}

void WebBatch::clear() {
    segments.clear();
    latest.clear();
    bytes_ = dead = 0;
    restarted_ = false;
}

// =============================================================================
// A page's messages: one input each, a letter and decimal numbers separated
// by single spaces, nothing after them.
//
//   c N        a character typed: 1-127 (control characters below 32)
//   f N        function key N: 1-35
//   a N        cursor key, counted from Left: -1 (Home) to 14
//   b B X Y    button B (1-5) pressed at pixel (X, Y)
//   r B X Y    button B released
//   m X Y      the pointer dragged with button 1 held
//   k N        the page has drawn N more frames: 1-1000
//   w          the page fell behind and wants a whole drawing
//   t N        a key of the timing lanes (LanesKey)
//   u X Y      button 1 at pixel (X, Y) of the timing lanes
//   ? N        the page asks for an answer carrying its token N: 1-999999

// Reads count numbers from p to end; false unless each is " -?digits" of at
// most 6 digits and nothing follows the last.
static bool readNumbers(const char* p, const char* end, int* values, int count) {
    for (int i = 0; i < count; i++) {
        if (p == end || *p++ != ' ') return false;
        bool negative = false;
        if (p != end && *p == '-') {
            negative = true;
            p++;
        }
        int digits = 0;
        long v = 0;
        while (p != end && *p >= '0' && *p <= '9') {
            if (++digits > 6) return false;
            v = v * 10 + (*p++ - '0');
        }
        if (digits == 0) return false;
        values[i] = static_cast<int>(negative ? -v : v);
    }
    return p == end;
}

static bool within(int v, int low, int high) { return v >= low && v <= high; }

std::string pageAnswer(int token) { return "! " + std::to_string(token); }

bool decodePageMessage(const char* data, std::size_t length, WebInput& in) {
    if (length < 1 || length > maxPageMessage) return false;
    const char* end = data + length;
    int v[3];
    const int pointerLimit = 65535;  // beyond any screen, inside the event word's range
    switch (data[0]) {
    case 'c':  // a character
        if (!readNumbers(data + 1, end, v, 1) || !within(v[0], 1, 127)) return false;
        in.kind = characterTyped;
        in.word = v[0];
        return true;
    case 'f':  // a function key
        if (!readNumbers(data + 1, end, v, 1) || !within(v[0], 1, 35)) return false;
        in.kind = functionKeyPressed;
        in.word = v[0];
        return true;
    case 'a':  // a cursor key
        if (!readNumbers(data + 1, end, v, 1) || !within(v[0], -1, 14)) return false;
        in.kind = cursorKeyPressed;
        in.word = v[0];
        return true;
    case 'b':  // a button pressed
    case 'r':  // or released
        if (!readNumbers(data + 1, end, v, 3) || !within(v[0], 1, 5) ||
            !within(v[1], -pointerLimit, pointerLimit) ||
            !within(v[2], -pointerLimit, pointerLimit))
            return false;
        in.kind = data[0] == 'b' ? buttonPressed : buttonReleased;
        in.x = v[1];
        in.y = v[2];
        in.word = static_cast<int>(static_cast<unsigned>(v[0]) << 24) | (in.x & 0xFFF) << 12 |
                  (in.y & 0xFFF);
        return true;
    case 'm':  // a drag
        if (!readNumbers(data + 1, end, v, 2) || !within(v[0], -pointerLimit, pointerLimit) ||
            !within(v[1], -pointerLimit, pointerLimit))
            return false;
        in.kind = pointerDragged;
        in.x = v[0];
        in.y = v[1];
        in.word = (in.x & 0xFFF) << 12 | (in.y & 0xFFF);
        return true;
    case 'k':  // frames drawn
        if (!readNumbers(data + 1, end, v, 1) || !within(v[0], 1, 1000)) return false;
        in.kind = pageDrew;
        in.word = v[0];
        in.x = in.y = 0;
        return true;
    case 't':  // a key of the timing lanes
        if (!readNumbers(data + 1, end, v, 1) || !within(v[0], lanesZoomIn, lanesPageDown))
            return false;
        in.kind = lanesKey;
        in.word = v[0];
        in.x = in.y = 0;
        return true;
    case 'u':  // button 1 in the timing lanes
        if (!readNumbers(data + 1, end, v, 2) || !within(v[0], -pointerLimit, pointerLimit) ||
            !within(v[1], -pointerLimit, pointerLimit))
            return false;
        in.kind = lanesButton;
        in.word = 0;
        in.x = v[0];
        in.y = v[1];
        return true;
    case '?':  // a question, answered to this page alone
        if (!readNumbers(data + 1, end, v, 1) || !within(v[0], 1, 999999)) return false;
        in.kind = pageAsked;
        in.word = v[0];
        in.x = in.y = 0;
        return true;
    case 'w':  // fallen behind
        if (length != 1) return false;
        in.kind = pageFellBehind;
        in.word = in.x = in.y = 0;
        return true;
    default: return false;
    }
}

}  // namespace tessarel
