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
// The circuit: W = 1024 gates per layer, N / W layers. Gate j of a layer is
// a Nand of gates j and (j * 7 + 3) mod W of the layer before; the first
// layer reads 16 clocks. Every gate has its own cell: a block per 1024
// gates ("ab"), a cell per gate inside it ("cd"), two levels deep.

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
static const int width = 1024;

// Two characters naming cell n of a 32 x 32 grid.
static std::string cell(int n) {
    return std::string(1, static_cast<char>('0' + n / 32)) + static_cast<char>('0' + n % 32);
}

static void description() {
    const int clocks = 16;
    std::vector<Signal*> previous, current;
    for (int k = 0; k < clocks; k++) {
        Signal* s = new Signal(1, "clk");
        Clock(SD("00", 0), *s, 20 + k, 5 + k, 50 + 2 * k, Zero);
        previous.push_back(s);
    }
    for (long g = 0; g < gates; g++) {
        const int j = static_cast<int>(g % width);
        if (j == 0 && g > 0) {  // the next layer reads this one
            for (Signal* s : previous) delete s;
            previous.swap(current);
            current.clear();
        }
        Signal* out = new Signal(1, "g");
        const size_t n = previous.size();
        const Signal& a = *previous[j % n];
        const Signal& b = *previous[(j * 7 + 3) % n];
        const SD block(cell(static_cast<int>(g / width) % 1024).c_str(), 0);
        Nand(SD(block, cell(j).c_str(), 0), (a, b), *out);
        current.push_back(out);
    }
    for (Signal* s : previous) delete s;
    for (Signal* s : current) delete s;
}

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
