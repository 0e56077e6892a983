// Sim -- the driver: every simulation passes through the same phases, in an
// order fixed by what each phase reads from the one before.

#include "Sim.h"
#include "driver/SimSteps.h"

#include "capture/CapturePhase.h"
#include "config/CommandLine.h"
#include "display/DisplayPhase.h"
#include "display/SchematicSvg.h"
#include "display/Window.h"
#include "driver/RunLoop.h"
#include "driver/StopSignals.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "harness/TestScript.h"
#include "harness/TimingCapture.h"
#include "harness/VcdDump.h"
#include "harness/WireNames.h"
#include "input/InputDispatch.h"
#include "kernel/RunFlags.h"
#include "kernel/RunObserver.h"
#include "kernel/Scheduler.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#ifdef TESSAREL_WEB
#include "config/Version.h"
#include "web/WebView.h"
#endif

namespace tessarel {

// --web: the server listens before the description is built, so that an
// address it cannot have ends the run with status 2 before anything is
// written; the window draws on the pages once it exists. --web-fd: likewise
// with the descriptor, which must be a socket the parent passed.
static void startWebViewIfAsked() {
    if (!config.webView()) return;
#ifdef TESSAREL_WEB
    const bool started = config.webHost
                             ? startWebView(config.webHost, config.webPort, config.webNames)
                             : startWebViewOnDescriptor(config.webFd);
    if (!started) std::exit(2);
#else
    std::cerr << "This program was built without the web view: "
              << (config.webHost ? "--web" : "--web-fd") << " cannot be used" << std::endl;
    std::exit(2);
#endif
}

static void attachWebViewIfAsked() {
#ifdef TESSAREL_WEB
    if (!config.webView()) return;
    const std::string title = std::string(windowLabel) + config.WindowLabelString;
    // The lanes with --timing; --timing-svg alone records for its picture.
    // The window draws on the pages and takes its events from them.
    attachWebView(*phaseFive->windexPointer, title.c_str(),
                  timingCapture && config.timingFlag ? &timingCapture->record : nullptr);
#endif
}

// The run's observers, in the order they are told at each point: the
// window's input, the dump, the web view, the timing capture, the script.
static void observeTheRun() {
    runObservers.clear();
    runObservers.add(&windowInputObserver());
    runObservers.add(vcdDump);
#ifdef TESSAREL_WEB
    if (config.webView()) runObservers.add(&webViewObserver());
#endif
    runObservers.add(timingCapture);
    runObservers.add(testScript);
}

// Zero-initialised before any constructor runs, so the first Signal can
// create Phase One during static initialisation.
PhaseOne* phaseOne;
PhaseTwo* phaseTwo;
void (*deferredBanner)() = nullptr;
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

void createRunPhases(void (*endRunOnLostConnection)()) {
    // 6-8. CLOCK AND QUEUE, DISPLAY, INITIAL ZOOM
    phaseFour = new PhaseFour;
    phaseFive = new PhaseFive(endRunOnLostConnection);
    if (config.zFlagSet)
        phaseFive->windexPointer->reviseView(config.zSetXa, config.zSetYa, config.zSetXb,
                                             config.zSetYb);
}

void tearDownPhases() {
    delete phaseFive;
    delete phaseFour;
    delete phaseThree;
    delete phaseTwo;
}

// Whether the dump's header and start levels are written.
static bool dumpStarted = false;

// The end of every run, however it ended: the dump completed to the time
// reached, the picture, the script's summary and report; then the phases
// torn down, and the process ends with the run's status. The window calls
// it as well when the connection to the X server is lost, from wherever the
// run then was: it never returns, and touches nothing of the dead
// connection. A second call (the connection lost while the phases are torn
// down, after everything is written) only ends the process.
[[noreturn]] static void endRun() {
    static int stage = 0;  // 0 running, 1 writing the end, 2 tearing down
    static int status = 4;
    if (stage != 0) std::exit(status);
    stage = 1;
    const int signal = stopSignal;
    // The observers to tell of the end, taken before the dump and the script
    // are closed and gone.
    const std::vector<RunObserver*> enders = runObservers.watching(RunObserver::ends);
    runObservers.clear();
    // A signal from here on ends the process at once, the files not yet
    // written left as they were: a write may wait for ever on a pipe.
    stopSignalsEndTheProcess();
    if (vcdDump && !dumpStarted) startVcdDump();
    if (vcdDump) vcdDump->end(phaseFour ? phaseFour->time : 0);
    // The timing diagram of the whole run, and its window closed.
    const int timingStatus = finishTimingCapture(phaseFour ? phaseFour->time : 0);
    // The picture of the schematic as the run left it.
    int svgStatus = 0;
    std::string svgError;
    if (config.svgFile && phaseFive && !writeSchematicSvg(config.svgFile, svgError)) {
        std::cerr << svgError << std::endl;
        svgStatus = 2;
    }
    const int dumpStatus = closeVcdDump();
    const int testStatus = finishTestScript();
    // The observers that end with the run (the web view: the pages keep the
    // last picture and say that the run has ended, and the window takes no
    // more of their inputs).
    for (RunObserver* o : enders) o->ended();
    // A run that ran out of time has reported it; what it did so far is kept.
    const bool timeRanOut = phaseFour && phaseFour->timeRanOut;
    // What ended the run comes first; then a file that could not be
    // written, then the script's verdict.
    status = signal != 0       ? 128 + signal
             : displayLost     ? 4
             : timeRanOut      ? 1
             : dumpStatus != 0 ? dumpStatus
             : testStatus != 0 ? testStatus
             : svgStatus != 0  ? svgStatus
                               : timingStatus;
    stage = 2;
    tearDownPhases();
    std::exit(status);
}

}  // namespace tessarel

using namespace tessarel;

void Sim(int argc, char** argv, void (*build)()) {
    takeLongOptions(argc, argv);
    commandLine(argc, argv);
    // A script or dump file that cannot be used stops the run before the build.
    loadTestScript(config.testScriptFile);
    startWebViewIfAsked();
    if (deferredBanner) deferredBanner();
    // From here on a signal ends the process: at once while the description
    // is built, then, from the run loop on, with its dump, summary and report.
    catchStopSignals();
    openVcdDump(config.vcdFile, argc > 0 ? argv[0] : nullptr);
    captureAndElaborate(build);
    bindTestScript();
    // The window ends the run from wherever it is when its X connection is
    // lost, from the moment it opens the connection.
    createRunPhases(endRun);
    startVcdDump();
    dumpStarted = true;
    startTimingCapture();
    attachWebViewIfAsked();
    observeTheRun();
    stopSignalsEndTheRun();
    if (!config.earlyExitFlag) runSimulation();
    endRun();
}
