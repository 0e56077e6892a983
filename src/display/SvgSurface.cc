// SvgSurface -- the drawing requests as SVG elements.
//
// The X server lights whole pixels; so does this picture. Everything is
// drawn without anti-aliasing (shape-rendering crispEdges), and a pixel (x, y)
// is the square from (x, y) to (x + 1, y + 1): a fill covers its squares
// exactly, and a thin line or outline runs through the pixel centres
// (x + 0.5, y + 0.5) one pixel wide, with square caps so that its end pixels
// are lit whole, as a thin X line lights both of its end points.

#include "display/SvgSurface.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tessarel {

// =============================================================================
// Numbers

// Appends the integer v.
static void appendInt(std::string& out, int v) {
    char text[16];
    out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// Appends v + 0.5, a pixel's centre, exactly: -3 becomes "-2.5".
static void appendCentre(std::string& out, int v) {
    if (v < 0) {
        out += '-';
        v = -(v + 1);
    }
    appendInt(out, v);
    out += ".5";
}

// Appends a coordinate that need not be whole (arcs), to a tenth of a pixel.
static void appendReal(std::string& out, double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    out += text;
}

static void copyColour(char* into, const char* colour) { std::snprintf(into, 8, "%s", colour); }

// =============================================================================
// The surface

SvgSurface::SvgSurface(int w, int h, const char* fg, const char* bg, const char* sw)
    : width(w), height(h) {
    copyColour(foreground, fg);
    copyColour(background, bg);
    copyColour(subWindowColour, sw);
}

void SvgSurface::clear() { body.clear(); }

void SvgSurface::clearArea(int x, int y, int w, int h) {
    if (w == 0) w = width - x;
    if (h == 0) h = height - y;
    fillColour(x, y, w, h, background);
}

const char* SvgSurface::colourOf(Paint paint) const {
    switch (paint) {
    case paintForeground: return foreground;
    case paintBackground: return background;
    case paintCursor: return subWindowColour;
    default: return levelColours[paint];
    }
}

void SvgSurface::fill(int x, int y, int w, int h, Paint paint) {
    fillColour(x, y, w, h, colourOf(paint));
}

void SvgSurface::fillColour(int x, int y, int w, int h, const char* colour) {
    if (w <= 0 || h <= 0) return;
    body += "<rect x=\"";
    appendInt(body, x);
    body += "\" y=\"";
    appendInt(body, y);
    body += "\" width=\"";
    appendInt(body, w);
    body += "\" height=\"";
    appendInt(body, h);
    body += "\" fill=\"";
    body += colour;
    body += "\" stroke=\"none\"/>\n";
}

void SvgSurface::line(int xs, int ys, int xe, int ye) {
    body += "<path d=\"M";
    appendCentre(body, xs);
    body += ' ';
    appendCentre(body, ys);
    body += 'L';
    appendCentre(body, xe);
    body += ' ';
    appendCentre(body, ye);
    body += "\"/>\n";
}

// Two pixels wide about the given coordinates, butt ends: the rows (or
// columns) on either side of the point.
void SvgSurface::boldLine(int xs, int ys, int xe, int ye) {
    body += "<path d=\"M";
    appendInt(body, xs);
    body += ' ';
    appendInt(body, ys);
    body += 'L';
    appendInt(body, xe);
    body += ' ';
    appendInt(body, ye);
    body += "\" stroke-width=\"2\" stroke-linecap=\"butt\"/>\n";
}

// Through the centres of the corner pixels: w + 1 pixels across, h + 1 down.
void SvgSurface::rectangle(int x, int y, int w, int h) {
    body += "<path d=\"M";
    appendCentre(body, x);
    body += ' ';
    appendCentre(body, y);
    body += 'h';
    appendInt(body, w);
    body += 'v';
    appendInt(body, h);
    body += 'h';
    appendInt(body, -w);
    body += "z\"/>\n";
}

// Narrows lo .. hi to the steps k at which start + step * k (step -1, 0 or
// 1) lies in 0 .. size - 1: the pixels of a side inside the picture.
static void clipSteps(long long start, int step, int size, long long& lo, long long& hi) {
    if (step == 0) {
        if (start < 0 || start >= size) hi = lo - 1;
    } else if (step > 0) {
        lo = std::max(lo, -start);
        hi = std::min(hi, size - 1 - start);
    } else {
        lo = std::max(lo, start - (size - 1));
        hi = std::min(hi, start);
    }
}

// The server counts the outline's pixels from the top left corner clockwise,
// each corner once, back to the top left corner, and lights pixel number s
// when s mod 8 is below 4. Lit twice, the start pixel is lit not at all: the
// outline is drawn by exclusive-or. The runs of lit pixels are written as
// fills, so that no renderer's idea of where a dash begins can move them;
// only those inside the picture, which a zoomed view may make a small part
// of the outline.
void SvgSurface::subWindowOutline(int x, int y, int w, int h) {
    if (w < 0 || h < 0) return;
    // The sides in drawing order: the corner they start from, and their step.
    struct Side {
        long long x, y;
        int dx, dy;
        long long n;
    };
    const long long xe = 0LL + x + w, ye = 0LL + y + h;
    // clang-format off
    const Side sides[4] = {{x,  y,   1,  0, w},   // top, rightwards
                           {xe, y,   0,  1, h},   // right, downwards
                           {xe, ye, -1,  0, w},   // bottom, leftwards
                           {x,  ye,  0, -1, h}};  // left, upwards
    // clang-format on
    // A rectangle of no width or height is drawn as its one line.
    const bool line = w == 0 || h == 0;
    const bool startTwice = !line && 2 * (0LL + w + h) % 8 < 4;
    long long s = 0;  // the number of the side's first pixel
    for (int i = 0; i < (line ? 2 : 4); i++) {
        const Side& side = sides[i];
        // Pixel k of a side is k steps from its corner, which the side before
        // has drawn; the first side draws its corner, the last one stops
        // short of it.
        const long long first = i == 0 ? 0 : 1;
        const long long last = i == 3 ? side.n - 1 : side.n;
        long long lo = first, hi = last;
        clipSteps(side.x, side.dx, width, lo, hi);
        clipSteps(side.y, side.dy, height, lo, hi);
        for (long long k = lo; k <= hi;) {
            const long long number = s + k - first;
            if (number % 8 >= 4 || (number == 0 && startTwice)) {
                k++;
                continue;
            }
            const long long run = std::min(4 - number % 8, hi - k + 1);
            const int px = static_cast<int>(side.x + side.dx * k);
            const int py = static_cast<int>(side.y + side.dy * k);
            const int qx = static_cast<int>(side.x + side.dx * (k + run - 1));
            const int qy = static_cast<int>(side.y + side.dy * (k + run - 1));
            fillColour(std::min(px, qx), std::min(py, qy), std::abs(qx - px) + 1,
                       std::abs(qy - py) + 1, subWindowColour);
            k += run;
        }
        s += last - first + 1;
    }
}

void SvgSurface::arc(int x, int y, int w, int h, int angle1, int angle2) {
    ellipse(x, y, w, h, angle1, angle2, nullptr);
}

void SvgSurface::pie(int x, int y, int w, int h, int angle1, int angle2, Paint paint) {
    ellipse(x, y, w, h, angle1, angle2, colourOf(paint));
}

void SvgSurface::ellipse(int x, int y, int w, int h, int angle1, int angle2,
                         const char* fillColour) {
    // Outlines run through pixel centres, as every thin line here does.
    const double shift = fillColour ? 0.0 : 0.5;
    const double rx = w / 2.0, ry = h / 2.0;
    const double cx = x + rx + shift, cy = y + ry + shift;
    const char* paint = fillColour ? fillColour : "none";
    if (std::abs(angle2) >= 360 * 64) {
        body += "<ellipse cx=\"";
        appendReal(body, cx);
        body += "\" cy=\"";
        appendReal(body, cy);
        body += "\" rx=\"";
        appendReal(body, rx);
        body += "\" ry=\"";
        appendReal(body, ry);
        body += "\" fill=\"";
        body += paint;
        body += fillColour ? "\" stroke=\"none\"/>\n" : "\"/>\n";
        return;
    }
    // Angles count counterclockwise on the screen, where y grows downwards.
    const double pi = 3.14159265358979323846;
    const double a = angle1 / 64.0 * pi / 180, b = (angle1 + angle2) / 64.0 * pi / 180;
    const double sx = cx + rx * std::cos(a), sy = cy - ry * std::sin(a);
    const double ex = cx + rx * std::cos(b), ey = cy - ry * std::sin(b);
    body += "<path d=\"M";
    if (fillColour) {
        appendReal(body, cx);
        body += ' ';
        appendReal(body, cy);
        body += 'L';
    }
    appendReal(body, sx);
    body += ' ';
    appendReal(body, sy);
    body += 'A';
    appendReal(body, rx);
    body += ' ';
    appendReal(body, ry);
    body += std::abs(angle2) > 180 * 64 ? " 0 1 " : " 0 0 ";
    body += angle2 < 0 ? "1 " : "0 ";
    appendReal(body, ex);
    body += ' ';
    appendReal(body, ey);
    if (fillColour) body += 'z';
    body += "\" fill=\"";
    body += paint;
    body += fillColour ? "\" stroke=\"none\"/>\n" : "\"/>\n";
}

void SvgSurface::text(int x, int y, const char* s) {
    const int n = static_cast<int>(std::strlen(s));
    fillColour(x, y - fontAscent, n * fontAdvance, fontAscent + fontDescent, background);
    body += "<text x=\"";
    appendInt(body, x);
    body += "\" y=\"";
    appendInt(body, y);
    body += "\" fill=\"";
    body += foreground;
    body += "\" stroke=\"none\" xml:space=\"preserve\">";
    appendXmlText(body, s);
    body += "</text>\n";
}

void SvgSurface::beginGroup(const char* id, const char* title) {
    body += "<g id=\"";
    body += id;
    body += "\"><title>";
    appendXmlText(body, title);
    body += "</title>\n";
}

void SvgSurface::endGroup() { body += "</g>\n"; }

// The group's defaults serve the lines and outlines; the text size is the
// one whose monospace characters advance 6 pixels, as the window's font does.
std::string SvgSurface::document() const {
    std::string out;
    out.reserve(body.size() + 600);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    appendInt(out, width);
    out += "\" height=\"";
    appendInt(out, height);
    out += "\" viewBox=\"0 0 ";
    appendInt(out, width);
    out += ' ';
    appendInt(out, height);
    out += "\">\n<rect x=\"0\" y=\"0\" width=\"";
    appendInt(out, width);
    out += "\" height=\"";
    appendInt(out, height);
    out += "\" fill=\"";
    out += background;
    out += "\"/>\n<g fill=\"none\" stroke=\"";
    out += foreground;
    out += "\" stroke-width=\"1\" stroke-linecap=\"square\" stroke-linejoin=\"miter\" "
           "shape-rendering=\"crispEdges\" font-family=\"monospace\" font-size=\"10\">\n";
    out += body;
    out += "</g>\n</svg>\n";
    return out;
}

void appendXmlText(std::string& out, const char* s) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++) {
        const unsigned char c = *p;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
                out += "&#xFFFD;";
            } else if (c >= 0xA0) {
                char ref[8];
                std::snprintf(ref, sizeof ref, "&#x%02X;", c);
                out += ref;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

}  // namespace tessarel
