// svg-writer -- the one-bit ALU (linked in) run to rest, keys applied as the
// window applies them, and its schematic written with writeSchematicSvg; for
// the svg-* scenarios of display-test.sh.
//
//   svg-writer OUT.svg KEYS [ALU OPTION...]
//
// KEYS is a comma-separated list, empty for none: a single character is typed
// (a switch key), F1-F10 are function keys, ctrl+a, ctrl+n, ctrl+m, ctrl+z and
// ctrl+l the detail and repaint keys. The circuit runs to rest after the
// start and after each key. When the picture is written the program prints
// "written" on standard output; with a display it then keeps its window open
// until standard input ends, so that the test can read the window's pixels
// beside the picture's. A picture that cannot be written: the message on
// standard error and status 1.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "config/CommandLine.h"
#include "display/DisplayPhase.h"
#include "display/SchematicSvg.h"
#include "driver/RunLoop.h"
#include "elaboration/WireState.h"
#include "input/InputDispatch.h"
#include "input/KeyOperations.h"
#include "kernel/Scheduler.h"

using namespace tessarel;

void simnet();

// Runs passes until the circuit has settled. The loop leaves after its stop
// time; a change that changes nothing (the constant wire 0 to its own level),
// queued just past a stop time far beyond the circuit's delays, carries the
// clock there once everything else is done, with a display as without one.
static void runToRest() {
    config.stopTime = phaseFour->time + 100000;
    phaseFour->skewHeap.add(
        Event(config.stopTime + 1, signalChange, 0, phaseThree->currentSignals[0]));
    runPasses();
    // What the passes drew goes to the server, as the run loop's wait sends it.
    while (anyWindowEvents()) {
    }
}

static bool applyKey(const std::string& key) {
    static const struct {
        const char* name;
        int operation;
    } controls[] = {{"ctrl+a", controlAKey},
                    {"ctrl+n", controlNKey},
                    {"ctrl+m", controlMKey},
                    {"ctrl+z", controlZKey},
                    {"ctrl+l", controlLKey}};
    if (key.size() == 1) {
        keyCharacter(static_cast<unsigned char>(key[0]));
        return true;
    }
    if (key.size() >= 2 && key[0] == 'F') {
        FunctionKeyOperate(std::atoi(key.c_str() + 1));
        return true;
    }
    for (const auto& control : controls) {
        if (key == control.name) {
            FunctionKeyOperate(control.operation);
            return true;
        }
    }
    std::cerr << "svg-writer: unknown key " << key << std::endl;
    return false;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: svg-writer OUT.svg KEYS [ALU OPTION...]" << std::endl;
        return 2;
    }
    const char* out = argv[1];
    const std::string keys = argv[2];
    // The ALU's own options, after the program's name.
    argv[2] = argv[0];
    commandLine(argc - 2, argv + 2);

    captureAndElaborate(simnet);
    createRunPhases();
    startRun();
    runToRest();
    size_t from = 0;
    while (from < keys.size()) {
        size_t comma = keys.find(',', from);
        if (comma == std::string::npos) comma = keys.size();
        if (!applyKey(keys.substr(from, comma - from))) return 2;
        runToRest();
        from = comma + 1;
    }

    std::string error;
    if (!writeSchematicSvg(out, error)) {
        std::cerr << error << std::endl;
        return 1;
    }
    std::cout << "written" << std::endl;
    if (phaseFive->windexPointer->display) {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    }
    tearDownPhases();
    return 0;
}
