// scale -- how elaboration grows with the size of a circuit.
//
// Builds a generated circuit of N two-input gates (N from the command line),
// then times each phase on its own: the description's capture, the arrays,
// the connectivity check, the activation lists, the layout, and a short
// headless run. Prints one Markdown table row: gates, the milliseconds of
// each step, peak memory and peak memory per gate.
//
// With "draw" after N, and a display, it also opens the window and times one
// full drawing at the most detail (every gate's icon, its tabs and the
// interconnect lines), up to the moment the X server has drawn it all; the
// row then ends with that time in milliseconds. A library built without the
// X window has nothing to draw on.
//
// The circuit is LayeredNands.h's.

#ifdef BENCH_SCALE_DRAW
#include <X11/Xlib.h>
#endif
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LayeredNands.h"
#include "Sim.h"
#include "driver/SimSteps.h"
#include "capture/CapturePhase.h"
#include "config/CommandLine.h"
#include "display/DisplayPhase.h"
#include "driver/RunLoop.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "harness/WireNames.h"
#include "kernel/Scheduler.h"
#include "ssiPh1.h"

using namespace tessarel;

static long gates = 10000;
static void description() { bench::layeredNands(gates); }

static double since(std::chrono::steady_clock::time_point& t) {
    auto now = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - t).count();
    t = now;
    return ms;
}

int main(int argc, char** argv) {
    if (argc > 1) gates = std::atol(argv[1]);
    const bool draw = argc > 2 && std::strcmp(argv[2], "draw") == 0;
    config.useXDisplay = draw;
    config.stopTime = 200;
    auto t = std::chrono::steady_clock::now();

    ensurePhaseOne();
    description();
    const double capture = since(t);
    phaseTwo = new PhaseTwo;
    phaseTwo->listsToArrays();
    std::fclose(stderr);  // the counts and the probe-free run say nothing useful here
    delete phaseOne;
    phaseOne = nullptr;
    const double arrays = since(t);
    phaseThree = new PhaseThree;
    phaseThree->checkConnectivity();
    const double check = since(t);
    phaseThree->formActivationLists();
    const double activation = since(t);
    createRunPhases();
    SchematicCell root;
    phaseFive->componentTiling(&root);
    const double layout = since(t);
    phaseFour->runInitialize();
    runPasses();
    const double run = since(t);

    double drawing = -1;
    if (draw) {
#ifndef BENCH_SCALE_DRAW
        std::fprintf(stdout, "bench-scale: built without the X window: nothing to draw on\n");
        return 1;
#else
        Windex& window = *phaseFive->windexPointer;
        if (!window.display) {
            std::fprintf(stdout, "bench-scale: no display to draw on\n");
            return 1;
        }
        phaseFive->currentGraphicDisplayLevel = phaseTwo->maxGraphicDisplayLevel;
        XSync(window.display, False);
        since(t);
        window.repaint();
        XSync(window.display, False);
        drawing = since(t);
#endif
    }

    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double kib = static_cast<double>(usage.ru_maxrss);
    std::printf("| %ld | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f MiB | %.0f B |", gates,
                capture, arrays, check, activation, layout, run, kib / 1024,
                kib * 1024 / static_cast<double>(gates));
    if (draw) std::printf(" %.0f |", drawing);
    std::printf("\n");
    return 0;
}
