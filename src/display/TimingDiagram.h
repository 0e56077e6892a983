// TimingDiagram -- the probed wires drawn against time: a lane per probe,
// names on the left, a time axis below, drawn in pixels on a Surface: the
// live timing window's, or the SVG picture of the whole run. Knows nothing
// of Xlib.
//
// A one-wire lane draws ZERO as a low line, ONE as a high one, HIZ as a line
// in the middle, XXX and UNINITIALIZED as bands (filled in the probe panes'
// colour for the level, outlined); a vertical line joins two levels. A lane
// of several wires is a bus: two lines that cross at every change, with the
// value in hexadecimal between (a digit is X when one of its wires is XXX,
// else U for UNINITIALIZED, else Z for HIZ), filled in the XXX colour while
// a wire is XXX. Changes too close together to tell apart are a solid
// block.
#ifndef TESSAREL_DISPLAY_TIMING_DIAGRAM_H
#define TESSAREL_DISPLAY_TIMING_DIAGRAM_H

#include <string>

#include "display/Surface.h"
#include "display/TimingRecord.h"

namespace tessarel {

// Which part of the run a drawing shows, on how many pixels.
struct TimingView {
    int width, height;     // the surface, in pixels
    unsigned long start;   // the time at the plot's left edge
    double scale;          // pixels per time unit
    bool cursorShown;      // a cursor line, with each lane's level beside it
    unsigned long cursor;  // its time
    const char* note;      // a line under the axis, or null
    // How far the lanes reach: 0 for the record's present; beyond it when
    // the levels can only hold there (the run has ended, or waits for a key).
    unsigned long until;
    // The first lane shown: when the lanes are more than the height holds,
    // as many as fit from this one, with the axis below them (a window
    // scrolled down). The picture of the whole run is high enough for all.
    int firstLane = 0;
    // The narrowest part of a lane drawn as its level, in pixels: a change
    // closer than this to the next one starts a busy block.
    int finest = 1;
};

// Where things go, from the record and the surface's width.
struct TimingGeometry {
    static const int margin = 8;
    static const int laneHeight = 32;
    static const int highOffset = 6, middleOffset = 16, lowOffset = 26;  // from a lane's top
    int plotLeft, plotRight;                                             // the pixels of time
    int axisY;                                                           // the axis line
    int height;  // what the drawing needs, with the note

    TimingGeometry(const TimingRecord& record, int width, bool withNote);
    static int laneTop(int lane) { return margin + lane * laneHeight; }
};

// How many lanes the view's height holds above the axis (at least one), and
// the first lane of a view scrolled to `wanted`: no further than leaves the
// last lane at the bottom.
int timingLanesShown(const TimingRecord& record, const TimingView& view);
int timingFirstLane(const TimingRecord& record, const TimingView& view, int wanted);

// The x of time t in the view: whole pixels, truncated.
int timingX(const TimingView& view, const TimingGeometry& g, unsigned long t);
// The earliest time shown at pixel x or to its right.
unsigned long timingTimeAt(const TimingView& view, const TimingGeometry& g, int x);
// The distance between ticks: 1, 2 or 5 times a power of ten, at least
// 70 pixels apart at `scale` pixels per time unit.
unsigned long timingTickStep(double scale);

// A lane's levels as a text: a level's name for one wire, else hexadecimal.
std::string timingValueText(const TimingLane& lane, LaneLevels levels);

// The whole drawing of the view: cleared, lanes (each a group "lane-N", N
// from 1, titled with its name), axis, ticks, note, cursor.
void drawTiming(const TimingRecord& record, const TimingView& view, Surface& surface);

// The run as an SVG document: from time `from` (0 unless asked) to `to`, or,
// when `to` is 0, to a little after the record's present (the end of the
// run, whose levels the lanes hold to the picture's edge), at 4 pixels per
// time unit, the plot no narrower than 600 pixels and no wider than 8000.
// Where a lane changed more often than that can show (a thinned record, or
// changes less than four pixels apart), a note under the axis says that
// solid blocks stand for those changes; busy columns side by side are one block,
// so the picture grows with the lanes and the plot's width, not with the
// changes. A record without lanes is the axis and a note saying so.
// Colours are the schematic picture's (-C, -c, the panes' level colours).
std::string timingSvg(const TimingRecord& record, unsigned long from = 0, unsigned long to = 0);
// The same document written to `path` through an OutputFile, lane by lane
// as it is drawn. False with "cannot write PATH (reason)" in `error`.
bool writeTimingSvg(const TimingRecord& record, unsigned long from, unsigned long to,
                    const std::string& path, std::string& error);

}  // namespace tessarel

#endif
