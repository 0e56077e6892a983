// DisplayPhase -- the display phase: the window, the display switches that function
// keys toggle, the tab and super-probe lists, and the drawing passes.
// Created by Sim after the run-time phase; destroyed first at tear-down.
#ifndef TESSAREL_DISPLAY_DISPLAY_PHASE_H
#define TESSAREL_DISPLAY_DISPLAY_PHASE_H

#include "display/ConnectionTabs.h"
#include "display/Layout.h"
#include "display/SuperProbes.h"
#include "display/Window.h"

namespace tessarel {

class PhaseFive {
public:
    Windex* windexPointer;          // the window, owned
    TabList inTab;                  // input tabs drawn since the last connect
    TabList outTab;                 // output tabs likewise
    SuperProbeList superProbeList;  // tabs of the first drawing
    // DISPLAY SWITCHES
    int superProbeCollect;           // 1: drawing an icon registers its tabs as super probes
    int superProbeSelect;            // F8: show the super probes
    int newWindowingMode;            // F9: mouse behaviour
    int currentGraphicDisplayLevel;  // 1 .. maxGraphicDisplayLevel
    int interconnectFlag;            // F2: full redraws draw the lines
    int labelGateFlag;               // F3: label icons
    int drawComponentLeadsFlag;      // F4: leads and tabs
    int labelLinesFlag;              // F5: label leads with signal names
    int tilesReady;                  // 1 once componentTiling has run; nothing is drawn before

    // The window's; what ends the run when the X connection is lost
    // (Windex::endRunOnLostConnection).
    explicit PhaseFive(void (*endRunOnLostConnection)() = nullptr);
    ~PhaseFive();
    // Gives every component its tile from its position text.
    void componentTiling(SchematicCell* schematic);
    void drawSchematic();       // icons of every visible component
    void connect();             // lines for the recorded tabs; empties the tab lists
    void drawPanes();           // drawDynamic of every visible component
    void displaySuperProbes();  // the pane of every super probe
    // Component c's drawing function, as the item c of the surface.
    void drawComponent(int c);
    // The display-level test: is component c shown at the current level?
    int visible(int c) const;
    // clear, drawSchematic (which gathers the super probes anew), connect
    // (when withLines and the lines are on), drawPanes, displaySuperProbes
    // (F8), the time line (F6), drawSubWindow.
    void redraw(int withLines);
    // The first drawing of a schematic, whose icons register the super
    // probes while superProbeCollect is 1 (it is 0 after): drawSchematic,
    // connect (when the lines are on), drawPanes, and displaySuperProbes
    // when F8 is on. The run's start and the picture both draw it; each then
    // adds what it shows besides.
    void drawFirst();

private:
    PhaseFive(const PhaseFive&) = delete;
    PhaseFive& operator=(const PhaseFive&) = delete;
};

extern PhaseFive* phaseFive;

}  // namespace tessarel

#endif
