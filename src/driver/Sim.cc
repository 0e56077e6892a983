// Sim -- the driver: every simulation passes through the same phases, in an
// order fixed by what each phase reads from the one before.

#include "Sim.h"

#include "capture/CapturePhase.h"
#include "components/LargerEvaluators.h"
#include "config/CommandLine.h"
#include "display/DisplayPhase.h"
#include "display/SchematicSvg.h"
#include "driver/RunLoop.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "harness/TestScript.h"
#include "harness/VcdDump.h"
#include "kernel/Scheduler.h"

#include <cstdlib>
#include <iostream>
#include <string>

// Zero-initialised before any constructor runs, so the first Signal can
// create Phase One during static initialisation.
PhaseOne* phaseOne;
PhaseTwo* phaseTwo;
PhaseThree* phaseThree;
PhaseFour* phaseFour;
PhaseFive* phaseFive;

void captureAndElaborate(void (*build)()) {
    // 2. THE DESCRIPTION RUNS; every wire and component records itself
    ensurePhaseOne();
    build();
    // 3. ARRAYS
    phaseTwo = new PhaseTwo;
    phaseTwo->listsToArrays();
    // 4. THE CAPTURE ENDS: fatal diagnostics stop here, else the counts
    delete phaseOne;
    phaseOne = nullptr;
    // 5. RUN-TIME WIRES, CONNECTIVITY, ACTIVATION LISTS
    phaseThree = new PhaseThree;
    phaseThree->checkConnectivity();
    phaseThree->formActivationLists();
}

void createRunPhases() {
    // 6-8. CLOCK AND QUEUE, DISPLAY, INITIAL ZOOM
    phaseFour = new PhaseFour;
    phaseFive = new PhaseFive;
    phaseFive->multiplexerEvaluator = mux;
    if (zFlagSet) phaseFive->windexPointer->reviseView(zSetXa, zSetYa, zSetXb, zSetYb);
}

void tearDownPhases() {
    delete phaseFive;
    delete phaseFour;
    delete phaseThree;
    delete phaseTwo;
}

void Sim(int argc, char** argv, void (*build)()) {
    takeLongOptions(argc, argv);
    commandLine(argc, argv);
    // A script or dump file that cannot be used stops the run before the build.
    loadTestScript(testScriptFile);
    openVcdDump(vcdFile, argc > 0 ? argv[0] : nullptr);
    captureAndElaborate(build);
    bindTestScript();
    createRunPhases();
    startVcdDump();
    if (!earlyExitFlag) runSimulation();
    if (vcdDump) vcdDump->end(phaseFour->time);
    // A run that ran out of time has reported it; what it did so far is kept.
    const int timeStatus = phaseFour->timeRanOut ? 1 : 0;
    // The picture of the schematic as the run left it.
    int svgStatus = 0;
    std::string svgError;
    if (svgFile && !writeSchematicSvg(svgFile, svgError)) {
        std::cerr << svgError << std::endl;
        svgStatus = 2;
    }
    tearDownPhases();
    const int dumpStatus = closeVcdDump();
    const int testStatus = finishTestScript();
    if (timeStatus != 0) std::exit(timeStatus);
    if (dumpStatus != 0) std::exit(dumpStatus);
    if (testStatus != 0) std::exit(testStatus);
    if (svgStatus != 0) std::exit(svgStatus);
}
