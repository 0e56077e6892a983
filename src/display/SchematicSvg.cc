// SchematicSvg -- the schematic drawn into an SVG recorder by the window's
// own passes, and the picture written to a file.

#include "display/SchematicSvg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/CommandLine.h"
#include "display/DisplayPhase.h"
#include "display/Layout.h"
#include "display/SvgRecorder.h"
#include "kernel/RunFlags.h"
#include "kernel/Scheduler.h"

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
    optionColour(foreground, red_fg, green_fg, blue_fg, "#000000");
    optionColour(background, red_bg, green_bg, blue_bg, "#FFFFFF");
    optionColour(subWindow, red_sw, green_sw, blue_sw, "#FF0000");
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
    SvgRecorder svg(win.xPixels, win.yPixels, foreground, background, subWindow);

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
    win.recorder = &svg;
    p5.drawSchematic();
    p5.superProbeCollect = 0;
    if (p5.interconnectFlag) p5.connect();
    p5.drawPanes();
    if (p5.superProbeSelect) p5.displaySuperProbes();
    if (displayTimeFlag)
        win.drawTimeAndQueue(phaseFour->time, phaseFour->skewHeap.getLength(), stallLevel);
    if (win.subWinXs != win.viewXs || win.subWinYs != win.viewYs || win.subWinXe != win.viewXe ||
        win.subWinYe != win.viewYe)
        win.drawSubWindow();
    win.recorder = nullptr;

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

static bool cannotWrite(const char* path, int code, std::string& error) {
    error = std::string(path) + ": cannot write the schematic (" + std::strerror(code) + ")";
    return false;
}

// Removes the temporary file and reports the failure that made it useless.
static bool abandon(const char* path, const std::string& temporary, int code, std::string& error) {
    unlink(temporary.c_str());
    return cannotWrite(path, code, error);
}

bool writeSchematicSvg(const char* path, std::string& error) {
    if (!path || !*path) return cannotWrite("(no file name)", ENOENT, error);
    const std::string picture = schematicSvg();

    // 1. A NEW FILE BESIDE THE TARGET, made with the usual permissions; a
    //    device, pipe or symbolic link (/dev/stdout) is written as it is, as
    //    a rename would replace the node or the link itself
    struct stat st;
    if (lstat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        std::FILE* f = std::fopen(path, "w");
        if (!f) return cannotWrite(path, errno, error);
        const bool written = std::fwrite(picture.data(), 1, picture.size(), f) == picture.size();
        const int code = errno;
        if (std::fclose(f) != 0 || !written)
            return cannotWrite(path, written ? errno : code, error);
        return true;
    }
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; attempt++) {
        temporary = std::string(path) + "." + std::to_string(getpid()) + "-" +
                    std::to_string(attempt) + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 99)) return cannotWrite(path, errno, error);
    }

    // 2. THE PICTURE
    const char* next = picture.data();
    size_t left = picture.size();
    while (left > 0) {
        const ssize_t n = write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            close(fd);
            return abandon(path, temporary, code, error);
        }
        next += n;
        left -= static_cast<size_t>(n);
    }
    if (close(fd) != 0) return abandon(path, temporary, errno, error);

    // 3. INTO PLACE at once
    if (std::rename(temporary.c_str(), path) != 0) return abandon(path, temporary, errno, error);
    return true;
}
