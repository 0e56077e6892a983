// Stimuli -- the stimuli and control components: constructors, start and key
// handlers, evaluators. Stimuli request their output with delays 7 (XXX) and
// 10 (level) after their wait.

#include "components/Stimuli.h"

#include <string>

#include "ssiPh1.h"
#include "capture/CapturePhase.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "display/IconShapes.h"
#include "display/Panes.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

using std::string;

// =============================================================================
// Constructors

// A stimulus drives out[0] from the level of init's first wire.
static void checkStimulus(const char* kind, const SD& sd, const Signal& out, const Signal& init) {
    if (out.length == 0 || init.length == 0)
        lengthError(string("ERROR -- ") + kind + " at " + sd.graphicPosition + " length error: " +
                    lengths("out.length", out.length, "init.length", init.length));
}

// A stimulus waits `value` time units before a change, and its change takes
// up to 9 more: the wait must be from 0 to longestAltDelta, so that no time
// it asks for is negative or beyond what an int delay holds.
static void checkWait(const char* kind, const SD& sd, const char* what, long long value) {
    if (value < 0 || value > longestAltDelta)
        lengthError(string("ERROR -- ") + kind + " at " + sd.graphicPosition +
                    " time error:  " + what + " = " + std::to_string(value) + " is not from 0 to " +
                    std::to_string(longestAltDelta));
}

// Registers a self-activating stimulus whose pane shows its output.
static void placeStimulus(ComponentKind kind, void (*evaluate)(int), void (*xEventTriggered)(int),
                          const char* decal, const SD& sd, const Signal& out,
                          int numberOfIntegerParameters, const int* integerParameters) {
    ComponentRecord r(kind, decal, sd);
    r.evaluate = evaluate;
    r.icon = rectIcon;
    r.drawDynamic = switchPane;
    r.xEventTriggered = xEventTriggered;
    r.selfActivating = true;
    r.out = &out;
    r.numberOfIntegerParameters = numberOfIntegerParameters;
    r.integerParameters = integerParameters;
    registerComponent(r);
}

// =============================================================================
// Evaluators

// Stimuli and control. The init level is the present level of the constant
// wire whose serial number is the last integer parameter.

static SignalValue initLevel(int cind, int parameter) {
    return level(phaseTwo->integerParameters[cind][parameter]);
}

// state 0 -> drive init, state 1;  state 1 -> drive complement, state 0
void toggleSwitch(int cind) {
    int& state = phaseTwo->state[cind];
    SignalValue init = initLevel(cind, 0);
    if (state == 0) {
        drive(cind, 0, init, gateDelays);
        state = 1;
    } else if (state == 1) {
        drive(cind, 0, complement(init), gateDelays);
        state = 0;
    }
}

void switchPane(int cind) {
    const ScreenTile& t = phaseTwo->tile[cind];
    drawPane(t.x, t.y, t.w, t.h, level(phaseTwo->outputs[cind][0]), false, 0.25f);
}

// state 0 -> drive init, state 1 (the start)
// state 1 -> drive the complement, and init again after duration (a pulse)
void togglePulser(int cind) {
    int& state = phaseTwo->state[cind];
    const int duration = phaseTwo->integerParameters[cind][0];
    SignalValue init = initLevel(cind, 1);
    if (state == 0) {
        drive(cind, 0, init, gateDelays);
        state = 1;
    } else if (state == 1) {
        drive(cind, 0, complement(init), gateDelays);
        phaseFour->altSignalTransition(phaseTwo->outputs[cind][0], init, duration);
    }
}

// Once per run: init from time 10, the complement from time + 9.
void powerOn(int cind) {
    int& state = phaseTwo->state[cind];
    if (state != 0) return;
    const int time = phaseTwo->integerParameters[cind][0];
    SignalValue init = initLevel(cind, 1);
    drive(cind, 0, init, gateDelays);
    phaseFour->altSignalTransition(phaseTwo->outputs[cind][0], complement(init), time);
    state = 1;
}

// off = init level, on = its complement; each step waits for the previous
// level to settle on the output:
//   0 -> drive off                                    -> 1 (and go on to 1)
//   1 + output off -> on after offset                 -> 2
//   2 + output on  -> off after duration              -> 3
//   3 + output off -> on after period - duration      -> 2
void clock(int cind) {
    int& state = phaseTwo->state[cind];
    const int* parameter = phaseTwo->integerParameters[cind];
    const int duration = parameter[0], offset = parameter[1], period = parameter[2];
    const int out = phaseTwo->outputs[cind][0];
    SignalValue off = initLevel(cind, 3), on = complement(off);
    SignalValue now = level(out);
    switch (state) {
    case 0:  // start: settle at off first, then as in state 1
        drive(cind, 0, off, gateDelays);
        state = 1;
        [[fallthrough]];
    case 1:  // waiting for off
        if (now == off) {
            phaseFour->altSignalTransition(out, on, offset);
            state = 2;
        }
        break;
    case 2:  // on phase: back to off after duration
        if (now == on) {
            phaseFour->altSignalTransition(out, off, duration);
            state = 3;
        }
        break;
    case 3:  // off phase: on again after period - duration
        if (now == off) {
            phaseFour->altSignalTransition(out, on, period - duration);
            state = 2;
        }
        break;
    }
}

void stop(int cind) {
    if (dataLevel(cind, 0) == ONE) done = 1;
}

}  // namespace tessarel

using namespace tessarel;

void Switch(const SD& sd, const Signal& out, const char keyChar, const Signal& init,
            const string& label) {
    checkStimulus("Switch", sd, out, init);
    const int initWire = init.serialNumber[0];
    // The highest position gets keyChar itself, position 0 the highest key.
    // Each wire's label shows its own key and its own name: the label, or
    // the bundle's name, with the wire's index when there are several.
    const string name = label.empty() ? string(bundleName(out)) : label;
    for (int b = out.length - 1; b >= 0; b--) {
        const char key = static_cast<char>(keyChar + (out.length - 1 - b));
        const string decal =
            string(1, key) + ":" + name + (out.length > 1 ? "[" + std::to_string(b) + "]" : "");
        phaseOne->switchList.add(out.serialNumber[b], key);
        placeStimulus(ComponentKind::Switch, nullptr, toggleSwitch, decal.c_str(), sd, out[b], 1,
                      &initWire);
    }
}

void Pulser(const SD& sd, const Signal& out, const char keyChar, const int duration,
            const Signal& init) {
    checkStimulus("Pulser", sd, out, init);
    checkWait("Pulser", sd, "duration", duration);
    const int parameters[2] = {duration, init.serialNumber[0]};
    const char decal[2] = {keyChar, '\0'};
    phaseOne->switchList.add(out.serialNumber[0], keyChar);
    placeStimulus(ComponentKind::Pulser, nullptr, togglePulser, decal, sd, out, 2, parameters);
}

void PowerOn(const SD& sd, const Signal& out, const int time, const Signal& init) {
    checkStimulus("PowerOn", sd, out, init);
    checkWait("PowerOn", sd, "time", time);
    const int parameters[2] = {time, init.serialNumber[0]};
    placeStimulus(ComponentKind::PowerOn, powerOn, nullptr, "PowerOn", sd, out, 2, parameters);
}

void Clock(const SD& sd, const Signal& out, const int duration, const int offset, const int period,
           const Signal& init) {
    checkStimulus("Clock", sd, out, init);
    // The clock waits offset, then duration on and period - duration off.
    checkWait("Clock", sd, "duration", duration);
    checkWait("Clock", sd, "offset", offset);
    checkWait("Clock", sd, "period - duration", static_cast<long long>(period) - duration);
    const int parameters[4] = {duration, offset, period, init.serialNumber[0]};
    placeStimulus(ComponentKind::Clock, clock, nullptr, "Clock", sd, out, 4, parameters);
}

void Stop(const SD& sd, const Signal& in) {
    if (in.length == 0)
        lengthError(string("ERROR -- Stop at ") + sd.graphicPosition +
                    " length error:  in.length = 0");
    registerComponent(ComponentKind::Stop, stop, rectIcon, "Stop", sd, in, noWires(), noWires());
}

void Module(const SD& sd, const Signal& in, const Signal& out) { Module(sd, "Module", in, out); }

// The macro's box: the components inside drive its outputs too.
void Module(const SD& sd, const char* tag, const Signal& in, const Signal& out) {
    ComponentRecord r(ComponentKind::Module, tag, sd);
    r.icon = rectIcon;
    r.outputOverloadable = true;
    r.dataIn = &in;
    r.out = &out;
    registerComponent(r);
}

void Space(const SD& sd) {
    registerComponent(ComponentKind::Space, nullptr, spaceIcon, "", sd, noWires(), noWires(),
                      noWires());
}
