// Configuration -- the run configuration: what the command line asked for,
// one member per option, in one object that every phase reads.
#ifndef TESSAREL_CONFIG_CONFIGURATION_H
#define TESSAREL_CONFIG_CONFIGURATION_H

namespace tessarel {

// Filled by takeLongOptions and commandLine before the circuit is built and
// left alone afterwards, except displayTimeFlag and connectMuxOnlyFlag, which
// F6 and F7 toggle during the run, and useXDisplay, which a library built
// without the X window clears when the window would have opened. Every
// member has its start value here, so that resetConfiguration is one
// assignment.
struct Configuration {
    // LETTER OPTIONS
    char FunctionKeyString[25] = {};  // -F: function-key operations replayed at start
    char CursorKeyString[25] = {};    // -K: cursor-key operations replayed at start
    char WindowLabelString[25] = {};  // -W: appended to the window title
    char XW_geometry[20] = {};        // -g: X geometry; empty for the default
    // -C, -c, -S: foreground, background and sub-window colour, 0-255 each;
    // a triple of 0 stands for the colour the surface picks itself.
    int red_fg = 0, green_fg = 0, blue_fg = 0;
    int red_bg = 0, green_bg = 0, blue_bg = 0;
    int red_sw = 0, green_sw = 0, blue_sw = 0;
    unsigned long stopTime = 0;  // -T: 0 = no limit
    int displayTimeFlag = 0;     // -t toggles; F6 toggles
    int connectMuxOnlyFlag = 0;  // -m; F7 toggles
    int useXDisplay = 1;         // -X sets 0 (as does --web)
    int earlyExitFlag = 0;       // -E: elaborate but do not run
    int zFlagSet = 0;            // -z: the initial zoom below was given
    int zSetXa = 0, zSetYa = 0, zSetXb = 0, zSetYb = 0;
    // -u n v and -p n v: userRunTimeFlag and profRunTimeFlag stay globals
    // of their own (Sim.h), as a description names them.

    // LONG OPTIONS, of the form --name=value: null when not given.
    const char* testScriptFile = nullptr;  // --test: key presses and expectations to carry out
    const char* vcdFile = nullptr;         // --vcd: every wire's changes, as a value change dump
    const char* reportFile = nullptr;      // --report: the script's expectations as JUnit XML
    const char* reportNonce = nullptr;     // --report-nonce: a text the report carries back
    const char* svgFile = nullptr;         // --svg: the schematic as SVG when the run ends
    int timingFlag = 0;                    // --timing: the timing window (with a display)
    const char* timingSvgFile = nullptr;   // --timing-svg: the timing diagram as SVG at the end
    unsigned long timingFrom = 0;  // --timing-from: the picture's first time; 0 when not given
    unsigned long timingTo = 0;    // --timing-to: the picture's last time; 0 when not given
    // --web[=[HOST:]PORT]: the live view served to web browsers in place of
    // the window; webHost is null without it. Default 127.0.0.1, port 0 (the
    // system picks a free one).
    const char* webHost = nullptr;
    int webPort = 0;
    // --web-names: further names (comma-separated) the pages may open the
    // run by, besides its addresses and localhost; null for none.
    const char* webNames = nullptr;
    // --web-fd=N: the live view served as frames on descriptor N, a socket
    // the parent process passed, instead of listening; -1 without it.
    int webFd = -1;

    // Whether the run shows its live view to web pages (either way).
    bool webView() const { return webHost != nullptr || webFd >= 0; }
};

// The one configuration of the process. A plain object with constant start
// values: it holds them before any constructor runs (the first Signal is
// built during static initialisation), and reading a member is one load.
extern Configuration config;

}  // namespace tessarel

#endif
