// TimingDiagram -- lanes, axis and cursor on a pixel surface; the whole run
// as an SVG picture.

#include "display/TimingDiagram.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/SchematicSvg.h"
#include "display/SvgSurface.h"
#include "support/OutputFile.h"

namespace tessarel {

// =============================================================================
// Geometry

// Names longer than this many characters are cut in the name column.
static const size_t longestName = 30;

TimingGeometry::TimingGeometry(const TimingRecord& record, int width, bool withNote) {
    size_t name = 1;
    for (const TimingLane& lane : record.lanes) name = std::max(name, lane.name.size());
    name = std::min(name, longestName);
    plotLeft = margin + static_cast<int>(name) * fontAdvance + 2 * margin;
    // Room on the right for the last tick's label.
    plotRight = std::max(plotLeft + 1, width - 4 * margin);
    axisY = laneTop(static_cast<int>(record.lanes.size())) + 4;
    height = axisY + 34 + (withNote ? 16 : 0);
}

int timingLanesShown(const TimingRecord& record, const TimingView& view) {
    const int lanes = static_cast<int>(record.lanes.size());
    // Below the lanes: the axis, its labels and the note.
    const int below = 4 + 34 + (view.note ? 16 : 0);
    const int fit = (view.height - TimingGeometry::margin - below) / TimingGeometry::laneHeight;
    return std::max(1, std::min(lanes, fit));
}

int timingFirstLane(const TimingRecord& record, const TimingView& view, int wanted) {
    const int last = static_cast<int>(record.lanes.size()) - timingLanesShown(record, view);
    return std::max(0, std::min(wanted, last));
}

int timingX(const TimingView& view, const TimingGeometry& g, unsigned long t) {
    const double dx = t >= view.start ? static_cast<double>(t - view.start) * view.scale
                                      : -static_cast<double>(view.start - t) * view.scale;
    // Far beyond either edge is only ever clipped: keep it in int range.
    const double x = std::floor(std::max(-1e6, std::min(1e6, dx)));
    return g.plotLeft + static_cast<int>(x);
}

unsigned long timingTimeAt(const TimingView& view, const TimingGeometry& g, int x) {
    if (x <= g.plotLeft) return view.start;
    // Near the largest time the pixel may lie beyond it: the largest time
    // then, as no later one exists.
    const double ahead = std::ceil((x - g.plotLeft) / view.scale);
    const double room = static_cast<double>(~0UL - view.start);
    if (ahead >= room) return ~0UL;
    unsigned long t = view.start + static_cast<unsigned long>(ahead);
    while (t > view.start && timingX(view, g, t - 1) >= x) t--;
    while (t < ~0UL && timingX(view, g, t) < x) t++;
    return t;
}

unsigned long timingTickStep(double scale) {
    unsigned long power = 1;
    for (;;) {
        for (unsigned long m : {1UL, 2UL, 5UL})
            if (static_cast<double>(m * power) * scale >= 70.0) return m * power;
        if (power > (~0UL) / 100) return power * 10;
        power *= 10;
    }
}

// =============================================================================
// Values

std::string timingValueText(const TimingLane& lane, LaneLevels levels) {
    const int wires = static_cast<int>(lane.wires.size());
    if (wires == 1) return signalValueName(levelOfWire(levels, 0));
    std::string text;
    for (int digit = (wires - 1) / 4; digit >= 0; digit--) {
        bool xxx = false, uninitialized = false, hiz = false;
        int value = 0;
        for (int w = digit * 4; w < std::min(wires, digit * 4 + 4); w++) {
            switch (levelOfWire(levels, w)) {
            case XXX: xxx = true; break;
            case UNINITIALIZED: uninitialized = true; break;
            case HIZ: hiz = true; break;
            case ONE: value |= 1 << (w - digit * 4); break;
            case ZERO: break;
            }
        }
        text += xxx ? 'X' : uninitialized ? 'U' : hiz ? 'Z' : "0123456789abcdef"[value];
    }
    return text;
}

// =============================================================================
// Lanes

namespace {

// What the part of a lane from one change to the next shows.
enum Look { lookLow, lookHigh, lookMiddle, lookXXX, lookUninitialized, lookBus, lookBusXXX };

Look lookOf(const TimingLane& lane, LaneLevels levels) {
    const int wires = static_cast<int>(lane.wires.size());
    if (wires == 1) {
        switch (levelOfWire(levels, 0)) {
        case ZERO: return lookLow;
        case ONE: return lookHigh;
        case HIZ: return lookMiddle;
        case XXX: return lookXXX;
        case UNINITIALIZED: return lookUninitialized;
        }
    }
    bool allUninitialized = true, allHiz = true;
    for (int w = 0; w < wires; w++) {
        const SignalValue sv = levelOfWire(levels, w);
        if (sv == XXX) return lookBusXXX;
        allUninitialized = allUninitialized && sv == UNINITIALIZED;
        allHiz = allHiz && sv == HIZ;
    }
    return allUninitialized ? lookUninitialized : allHiz ? lookMiddle : lookBus;
}

struct LaneDrawing {
    const TimingRecord& record;
    const TimingView& view;
    const TimingGeometry& g;
    Surface& s;
    const TimingLane& lane;
    int high, middle, low;
    unsigned long until;  // the last level reaches this far

    // The rows a look covers, for the line that joins two looks.
    void rows(Look look, int& top, int& bottom) const {
        top = look == lookLow ? low : look == lookMiddle ? middle : high;
        bottom = look == lookHigh ? high : look == lookMiddle ? middle : low;
    }

    // The part from pixel xa to xb (xa < xb) in one look.
    void part(int xa, int xb, Look look, LaneLevels levels) {
        switch (look) {
        case lookLow: s.line(xa, low, xb, low); break;
        case lookHigh: s.line(xa, high, xb, high); break;
        case lookMiddle: s.line(xa, middle, xb, middle); break;
        case lookXXX:
        case lookUninitialized:
            s.fill(xa, high, xb - xa, low - high + 1,
                   look == lookXXX ? paintXXX : paintUNINITIALIZED);
            s.rectangle(xa, high, xb - xa, low - high);
            break;
        case lookBus:
        case lookBusXXX: {
            // The lines stop short of the crossings at either end.
            const int a = std::min(xa + 2, xb), b = std::max(xb - 2, a);
            if (look == lookBusXXX) s.fill(a, high + 1, b - a, low - high - 1, paintXXX);
            s.line(a, high, b, high);
            s.line(a, low, b, low);
            const std::string value = timingValueText(lane, levels);
            const int w = static_cast<int>(value.size()) * fontAdvance;
            if (w + 4 <= b - a) s.text((a + b - w) / 2, middle + 4, value.c_str());
            break;
        }
        }
    }

    // Where one look meets the next at pixel x.
    void join(int x, Look before, Look after) {
        const bool busBefore = before == lookBus || before == lookBusXXX;
        const bool busAfter = after == lookBus || after == lookBusXXX;
        if (busBefore || busAfter) {
            s.line(x - 2, high, x + 2, low);
            s.line(x - 2, low, x + 2, high);
            return;
        }
        int t1, b1, t2, b2;
        rows(before, t1, b1);
        rows(after, t2, b2);
        const int top = std::min(t1, t2), bottom = std::max(b1, b2);
        if (top != bottom) s.line(x, top, x, bottom);
    }

    // Busy columns side by side are one block: a lane that changes in
    // every column of the plot costs one fill, not one per column.
    int busyFrom = 0, busyTo = -1;  // the block not yet drawn; none while busyTo < busyFrom

    void busy(int xa, int xb) {
        xb = std::max(xb, xa + 1);
        if (busyTo >= busyFrom && xa <= busyTo) {
            busyTo = std::max(busyTo, xb);
            return;
        }
        flushBusy();
        busyFrom = xa;
        busyTo = xb;
    }

    void flushBusy() {
        if (busyTo > busyFrom)
            s.fill(busyFrom, high, busyTo - busyFrom, low - high + 1, paintForeground);
        busyTo = busyFrom - 1;
    }

    void draw(unsigned long t0, unsigned long t1) {
        const std::vector<TimingChange>& c = lane.changes;
        const long n = static_cast<long>(c.size());
        long i = std::max(0L, TimingRecord::changeAt(lane, t0));
        bool joinable = false;  // a look before this one to join
        Look previous = lookLow;
        int carry = g.plotLeft;  // no part starts left of here
        while (i < n && c[i].time <= t1) {
            const unsigned long a = std::max(c[i].time, t0);
            const unsigned long next = i + 1 < n ? c[i + 1].time : std::max(until, c[i].time);
            const unsigned long b = std::min(next, t1);
            const int xa = std::max(timingX(view, g, a), carry);
            // The next change within view.finest pixels (in this pixel
            // column, at the finest): busy columns up to and with the next
            // change's, then on from the last change in them.
            const int xn = i + 1 < n && next <= t1 ? timingX(view, g, next) : xa + view.finest;
            if (xn < xa + view.finest) {
                const int xe = std::max(xa, xn);
                busy(xa, xe + 1);
                i = TimingRecord::changeAt(lane, timingTimeAt(view, g, xe + 1) - 1);
                carry = xe + 1;
                joinable = false;
                continue;
            }
            const Look look = lookOf(lane, c[i].levels);
            // A join inside the busy block waiting to be drawn would be
            // covered by it (a bus's crossing reaches beyond: drawn).
            const bool bus = look == lookBus || look == lookBusXXX || previous == lookBus ||
                             previous == lookBusXXX;
            const bool covered = !bus && ((busyTo > busyFrom && xa >= busyFrom && xa < busyTo) ||
                                          c[i].busyUntil != 0);
            if (joinable && c[i].time >= t0 && !covered) {
                flushBusy();
                join(xa, previous, look);
            }
            unsigned long levelFrom = a;
            if (c[i].busyUntil != 0) {
                const unsigned long until = std::min(std::max(c[i].busyUntil, a), b);
                int end = timingX(view, g, until);
                levelFrom = until;
                // A thinned lane's slots follow one another: a level between
                // two busy slots that lasts less than a pixel joins them.
                if (i + 1 < n && c[i + 1].busyUntil != 0 && next <= t1 &&
                    timingX(view, g, next) - end <= view.finest) {
                    end = timingX(view, g, next);
                    levelFrom = next;
                }
                busy(xa, end);
            }
            int xl = std::max(timingX(view, g, levelFrom), xa);
            const int xb = timingX(view, g, b);
            // What the busy block waiting to be drawn covers is not drawn
            // again; beyond it the level shows.
            if (busyTo > busyFrom && xl < busyTo && xl >= busyFrom) xl = busyTo;
            if (xb > xl) {
                flushBusy();
                part(xl, xb, look, c[i].levels);
            }
            previous = look;
            joinable = true;
            carry = g.plotLeft;
            i++;
        }
        flushBusy();
    }
};

}  // namespace

// =============================================================================
// The drawing

void drawTiming(const TimingRecord& record, const TimingView& view, Surface& s) {
    TimingGeometry g(record, view.width, view.note != nullptr);
    // Lanes first .. first + shown - 1, the axis under them: in a window
    // lower than the lanes need, the axis stays in sight.
    const int lanes = static_cast<int>(record.lanes.size());
    int first = 0, shown = lanes;
    if (view.height > 0 && view.height < g.height && lanes > 0) {
        shown = timingLanesShown(record, view);
        first = timingFirstLane(record, view, view.firstLane);
        g.axisY = TimingGeometry::laneTop(shown) + 4;
    }
    s.clear();
    const unsigned long t0 = view.start;
    const unsigned long t1 = timingTimeAt(view, g, g.plotRight + 1) - 1;
    const unsigned long until = view.until ? view.until : record.now;

    // 1. THE LANES, each with its name
    for (size_t l = static_cast<size_t>(first); l < static_cast<size_t>(first + shown); l++) {
        const TimingLane& lane = record.lanes[l];
        const int top = TimingGeometry::laneTop(static_cast<int>(l) - first);
        const std::string id = "lane-" + std::to_string(l + 1);
        s.beginGroup(id.c_str(), lane.name.c_str());
        const std::string name = lane.name.substr(0, longestName);
        s.text(TimingGeometry::margin, top + TimingGeometry::middleOffset + 4, name.c_str());
        LaneDrawing d{record,
                      view,
                      g,
                      s,
                      lane,
                      top + TimingGeometry::highOffset,
                      top + TimingGeometry::middleOffset,
                      top + TimingGeometry::lowOffset,
                      until};
        d.draw(t0, std::min(t1, std::max(until, t0)));
        s.endGroup();
    }

    // 2. THE AXIS, its ticks and their times
    s.line(g.plotLeft, g.axisY, g.plotRight, g.axisY);
    const unsigned long step = timingTickStep(view.scale);
    for (unsigned long t = (t0 + step - 1) / step * step; t <= t1 && t >= t0; t += step) {
        const int x = timingX(view, g, t);
        s.line(x, g.axisY, x, g.axisY + 4);
        char label[24];
        std::snprintf(label, sizeof label, "%lu", t);
        s.text(x - static_cast<int>(std::strlen(label)) * fontAdvance / 2, g.axisY + 18, label);
        if (t > ~0UL - step) break;
    }
    if (view.note) s.text(g.plotLeft, g.axisY + 36, view.note);

    // 3. THE CURSOR: its time under the axis, each lane's level beside it
    if (view.cursorShown && view.cursor >= t0 && view.cursor <= t1) {
        const int x = timingX(view, g, view.cursor);
        s.fill(x, TimingGeometry::margin, 1, g.axisY - TimingGeometry::margin, paintCursor);
        for (size_t l = static_cast<size_t>(first); l < static_cast<size_t>(first + shown); l++) {
            const TimingLane& lane = record.lanes[l];
            const long i = TimingRecord::changeAt(lane, view.cursor);
            if (i < 0) continue;
            const std::string value =
                timingValueText(lane, lane.changes[static_cast<size_t>(i)].levels);
            s.text(x + 3,
                   TimingGeometry::laneTop(static_cast<int>(l) - first) +
                       TimingGeometry::middleOffset + 4,
                   value.c_str());
        }
        char label[32];
        std::snprintf(label, sizeof label, "T=%lu", view.cursor);
        s.text(x + 3, g.axisY + 31, label);
    }
}

// =============================================================================
// The picture of the whole run

// Whether a lane has changes that the picture cannot tell apart: thinned
// ones, or two in one pixel column of the view.
static bool mergesChanges(const TimingRecord& record, const TimingView& view,
                          const TimingGeometry& g, unsigned long end) {
    if (record.thinned) return true;
    for (const TimingLane& lane : record.lanes) {
        const std::vector<TimingChange>& c = lane.changes;
        for (size_t i = static_cast<size_t>(std::max(0L, TimingRecord::changeAt(lane, view.start)));
             i + 1 < c.size() && c[i + 1].time <= end; i++)
            if (c[i + 1].time >= view.start &&
                timingX(view, g, c[i + 1].time) - timingX(view, g, c[i].time) < view.finest)
                return true;
    }
    return false;
}

namespace {

// The narrowest part of a lane the picture draws as its level: changes
// closer together make a busy block. Four pixels keep a long run of fast
// clocks to a block per lane, where single pixels would alternate levels
// and blocks across the whole plot (34 MB for 500 clocks at two pixels).
const int finestPart = 4;

// The picture's view of the record, and the note under its axis.
struct Picture {
    TimingView view;
    char note[200];
    std::string foreground, background, subWindow;

    Picture(const TimingRecord& record, unsigned long from, unsigned long to) {
        // 1. THE SPAN: from `from` to `to`, or to the run's end and a
        //    twentieth more, so that the last levels show (no further than
        //    the largest time)
        const unsigned long more = std::max(1UL, record.now / 20);
        unsigned long end = to != 0 ? to : record.now > ~0UL - more ? ~0UL : record.now + more;
        if (end <= from) end = from + 1 > from ? from + 1 : from;
        const double span = std::max(1.0, static_cast<double>(end - from));
        const double plot = std::max(600.0, std::min(8000.0, 4.0 * span));
        const double scale = plot / span;

        // 2. THE NOTE: no probes, or changes closer than a pixel (or than
        //    the record's slot, once thinned)
        view = TimingView{0, 0, from, scale, false, 0, nullptr, ~0UL};
        view.finest = finestPart;
        const TimingGeometry bare(record, 0, false);
        const bool noProbes = record.lanes.empty();
        if (noProbes) {
            std::snprintf(note, sizeof note, "No probes: the circuit has no wire to draw.");
            view.note = note;
        } else if (mergesChanges(record, view, bare, end)) {
            const unsigned long pixel = static_cast<unsigned long>(std::ceil(view.finest / scale));
            std::snprintf(note, sizeof note,
                          "Thinned to fit: where a lane changed more than once within %lu time "
                          "units, a solid block stands for those changes.",
                          std::max(record.slot, pixel));
            view.note = note;
        }

        // 3. THE SIZE: the plot's width and the geometry's margins
        const TimingGeometry g(record, 0, view.note != nullptr);
        view.width = g.plotLeft + static_cast<int>(plot) + 1 + 4 * TimingGeometry::margin;
        view.height = g.height;
        if (view.note)
            view.width = std::max(view.width,
                                  g.plotLeft + static_cast<int>(std::strlen(note)) * fontAdvance +
                                      TimingGeometry::margin);
        char fg[8], bg[8], sw[8];
        pictureColours(fg, bg, sw);
        foreground = fg;
        background = bg;
        subWindow = sw;
    }
};

// An SVG surface that writes each lane out as soon as it is drawn, so that
// the picture never lies whole in memory.
class StreamedSvg : public SvgSurface {
public:
    std::FILE* out;
    bool failed = false;

    StreamedSvg(const Picture& p, std::FILE* file)
        : SvgSurface(p.view.width, p.view.height, p.foreground.c_str(), p.background.c_str(),
                     p.subWindow.c_str()),
          out(file) {}
    void endGroup() override {
        SvgSurface::endGroup();
        spill();
    }
    void put(const std::string& text) {
        if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size())
            failed = true;
    }
    void spill() {
        put(body);
        body.clear();
    }
};

// The end of the document that SvgSurface::document writes after the body.
const char documentEnd[] = "</g>\n</svg>\n";

}  // namespace

std::string timingSvg(const TimingRecord& record, unsigned long from, unsigned long to) {
    const Picture p(record, from, to);
    SvgSurface svg(p.view.width, p.view.height, p.foreground.c_str(), p.background.c_str(),
                   p.subWindow.c_str());
    drawTiming(record, p.view, svg);
    return svg.document();
}

bool writeTimingSvg(const TimingRecord& record, unsigned long from, unsigned long to,
                    const std::string& path, std::string& error) {
    const Picture p(record, from, to);
    OutputFile file;
    if (!file.open(path, error)) return false;
    StreamedSvg svg(p, file.stream());
    // The document's head is what it writes before an empty body.
    const std::string empty = svg.document();
    svg.put(empty.substr(0, empty.size() - (sizeof documentEnd - 1)));
    drawTiming(record, p.view, svg);
    svg.spill();
    svg.put(documentEnd);
    int code = svg.failed || std::fflush(svg.out) != 0 ? (errno ? errno : EIO) : 0;
    if (std::fclose(svg.out) != 0 && !code) code = errno;
    if (code) {
        file.abandon();
        error = "cannot write " + path + " (" + std::strerror(code) + ")";
        return false;
    }
    return file.commit(error);
}

}  // namespace tessarel
