// SchematicSvg -- the schematic drawn on an SVG surface by the window's
// own passes, and the picture written to a file.

#include "display/SchematicSvg.h"

#include <cassert>
#include <cerrno>
#include <cstdio>

#include "config/Configuration.h"
#include "display/DisplayPhase.h"
#include "display/Layout.h"
#include "display/SvgSurface.h"
#include "kernel/RunFlags.h"
#include "kernel/Scheduler.h"
#include "support/Messages.h"
#include "support/OutputFile.h"

namespace tessarel {

// =============================================================================
// Colours, as the window allocates them

// A colour option's channel: the window shifts it into X's 16 bits, where
// everything above 255 falls off, and the screen keeps the top 8.
static unsigned channel(int value) { return static_cast<unsigned>(value) & 0xFF; }

// "#RRGGBB" of the option's three channels, or of the default when all are 0.
static void optionColour(char* into, int r, int g, int b, const char* byDefault) {
    if (r || g || b)
        std::snprintf(into, 8, "#%02X%02X%02X", channel(r), channel(g), channel(b));
    else
        std::snprintf(into, 8, "%s", byDefault);
}

void pictureColours(char* foreground, char* background, char* subWindow) {
    optionColour(foreground, config.red_fg, config.green_fg, config.blue_fg, "#000000");
    optionColour(background, config.red_bg, config.green_bg, config.blue_bg, "#FFFFFF");
    optionColour(subWindow, config.red_sw, config.green_sw, config.blue_sw, "#FF0000");
}

// =============================================================================
// The picture

std::string schematicSvg() {
    assert(phaseFive && "the display phase exists before its schematic is drawn");
    PhaseFive& p5 = *phaseFive;
    Windex& win = *p5.windexPointer;

    // 1. THE LAYOUT: the run lays the schematic out before its first drawing;
    //    a run that never started (-E) has none yet. Like the run's, this
    //    grid tree lives as long as the process.
    const bool windowDrew = win.display != nullptr && p5.tilesReady;
    if (!p5.tilesReady) {
        static SchematicCell* layoutRoot = new SchematicCell;
        p5.componentTiling(layoutRoot);
    }

    char foreground[8], background[8], subWindow[8];
    pictureColours(foreground, background, subWindow);
    SvgSurface svg(win.xPixels, win.yPixels, foreground, background, subWindow);

    // 2. THE WINDOW'S LISTS SET ASIDE: tabs that wait for their lines (when
    //    the lines are off) stay the window's. Super probes are the tabs of
    //    the window's first drawing; when no window has drawn, the tabs of
    //    this drawing stand in for them.
    Tab* waitingIn = p5.inTab.start;
    Tab* waitingOut = p5.outTab.start;
    p5.inTab.start = p5.outTab.start = nullptr;
    SuperProbe* firstDrawing = p5.superProbeList.start;
    if (!windowDrew) p5.superProbeList.start = nullptr;
    const int collecting = p5.superProbeCollect;
    p5.superProbeCollect = windowDrew ? 0 : 1;

    // 3. A FULL DRAWING, INTO THE PICTURE ONLY: the passes of the run's first
    //    drawing, then the time line, then the sub-window's outline
    Surface* const windowSurface = win.surface;
    win.surface = &svg;
    p5.drawFirst();
    if (config.displayTimeFlag)
        win.drawTimeAndQueue(phaseFour->time, phaseFour->skewHeap.getLength(), stallLevel);
    if (win.subWinXs != win.viewXs || win.subWinYs != win.viewYs || win.subWinXe != win.viewXe ||
        win.subWinYe != win.viewYe)
        win.drawSubWindow();
    win.surface = windowSurface;

    // 4. THE WINDOW'S LISTS BACK
    p5.inTab.clear();
    p5.outTab.clear();
    p5.inTab.start = waitingIn;
    p5.outTab.start = waitingOut;
    if (!windowDrew) {
        p5.superProbeList.clear();
        p5.superProbeList.start = firstDrawing;
    }
    p5.superProbeCollect = collecting;
    return svg.document();
}

// =============================================================================
// Writing

bool writeSchematicSvg(const char* path, std::string& error) {
    int reason = ENOENT;
    if (path && *path) {
        std::string failure;
        if (writeFileAtomically(path, schematicSvg(), failure, &reason)) return true;
    }
    error = cannotWriteMessage(path && *path ? path : "(no file name)", "the schematic", reason);
    return false;
}

}  // namespace tessarel
