// TestScript -- a run driven and checked by a script (--test=FILE): key
// presses at given simulated times, and expected levels of named wires.
// Every expectation writes PASS or FAIL on standard error; the run ends with
// a count, and the exit status says whether all held.
//
// Script lines (blank lines and lines starting with '#' are skipped; a word
// starting with '#' after a complete command begins a comment):
//   TIME press KEY          a printable character, F1-F35, Left, Up, Right, Down
//   TIME expect NAME VALUE  the wire or bundle NAME holds VALUE
//   TIME set NAME VALUE     press the keys of the switches that drive NAME as
//                           often as needed for them to drive VALUE
//   TIME snapshot FILE.svg  the schematic as the window shows it, as SVG; a
//                           relative FILE is taken from the script's folder
// TIMEs never decrease. NAME is a probe's label (all the probes that have
// it, as one bundle), a wire's unique name or a constructed bundle's unique
// name. For one wire, VALUE is a level: ZERO ONE
// XXX HIZ UNINITIALIZED, or 0 1 X Z U. For a bundle of several wires it is a
// number, decimal (5), hexadecimal (0x5) or binary (0b0101, most significant
// digit first, where a digit may also be X, Z or U for that wire's level);
// element 0 of the bundle is its least significant wire.
#ifndef TESSAREL_HARNESS_TEST_SCRIPT_H
#define TESSAREL_HARNESS_TEST_SCRIPT_H

#include <istream>
#include <string>
#include <vector>

#include "kernel/RunObserver.h"
#include "Signal.h"

namespace tessarel {

struct ScriptLine {
    enum Kind { press, expect, set, snapshot };
    Kind kind;
    unsigned long time;
    int lineNumber;
    // press: the key as the window reports it (a WindowEventKind:
    // characterTyped, functionKeyPressed or cursorKeyPressed) and its code
    // within that kind
    int keyKind;
    int key;
    // expect and set: the name and the value as written; once bound, the
    // wires (element 0 first) and the level each must hold, and for set the
    // key of the switch on each wire
    std::string name;  // snapshot: the file, as written
    std::string value;
    std::vector<int> wires;
    std::vector<SignalValue> levels;
    std::vector<int> keys;
};

// The levels that VALUE gives a NAME of `width` wires, element 0 first. False
// with the reason in `error` when VALUE is no level (one wire) or no number
// that fits (several wires).
bool valueLevels(const std::string& value, size_t width, std::vector<SignalValue>& levels,
                 std::string& error);

// Parses one line. Returns false with `error` set (without file and line)
// when the line is malformed; `isCommand` is false for blank and comment lines.
bool parseScriptLine(const std::string& text, ScriptLine& line, bool& isCommand,
                     std::string& error);

// What became of one expectation, or of a line that failed at run time,
// for the report.
struct ExpectationResult {
    int lineNumber;
    unsigned long time;
    std::string what;  // "expect NAME VALUE", or "snapshot FILE"
    bool passed;
    std::string found;  // what the wires held; empty when the run ended first
    std::string error;  // a line that failed at run time: "FILE:LINE: what went wrong"
};

// Watches the run's steps: its lines are the run's work while they are due.
class TestScript : public RunObserver {
public:
    std::string file;               // for messages
    std::vector<ScriptLine> lines;  // the commands, in order
    size_t next = 0;                // the first line not yet carried out
    int passed = 0;
    int failed = 0;
    bool snapshotFailed = false;             // a snapshot could not be written
    std::vector<ExpectationResult> results;  // in the order they were decided or failed

    // Reads every line; false with "FILE:LINE: what is wrong" in `error`.
    bool read(std::istream& in, std::string& error);
    // Binds each name to its wires: a probe label (every probe that has it,
    // as one bundle in the order of the bundle they probe), a display's
    // label (the bundle that feeds it), a wire's unique name or a
    // constructed bundle's; a name with two of these meanings over
    // different wires is an error naming both. Reads each value against the
    // width it found; checks that a set names wires that each one switch
    // and nothing else drives, to levels a switch can reach, and that a
    // pressed character is bound to a switch or pulser. False with
    // "FILE:LINE: what is wrong" for the first line that fails.
    bool bindNames(std::string& error);
    // Whether a line remains that the run can reach (none beyond -T's time).
    bool pending() const;
    // Whether every line has been carried out.
    bool done() const { return next == lines.size(); }
    // Carries out the lines due before the next queued event (every line
    // when nothing is queued), moving the clock on to each line's time: an
    // expectation is checked, a press is handled like the key typed in the
    // window.
    // Returns true after a press, whose effects the run must take first, and
    // when a signal has asked the run to end (looked at before each line).
    bool carryOutDue(bool queueEmpty, unsigned long nextEventTime, unsigned long& clock);
    // Reports the expectations the run did not reach, then "N passed, M
    // failed". Returns the exit status: 0 when all held, 2 when a snapshot
    // could not be written, else 3.
    int finish();

    unsigned watches() const override { return steps; }
    bool hasWork() const override { return pending(); }
    // The lines due (carryOutDue); without a display nothing else can
    // happen once the script is done, even when a clock keeps the queue
    // busy: the run ends there.
    Step beforeEvents(bool queueEmpty, unsigned long nextEventTime, unsigned long& clock,
                      bool display) override {
        if (carryOutDue(queueEmpty, nextEventTime, clock)) return passOfItsOwn;
        return done() && !display ? endTheRun : goOn;
    }
};

// The script of this run; null without --test.
extern TestScript* testScript;

// Reads the script of --test (when given) before the circuit is built; a
// file that cannot be read or a malformed line ends the process with 2.
void loadTestScript(const char* file);
// Binds the names once the circuit is elaborated; an unknown name ends the
// process with 2.
void bindTestScript();
// finish(), writes the report of --report (when given), and releases the
// script; 0 without one, 2 when the report could not be written.
int finishTestScript();

// Writes the results as a JUnit XML report: one testsuite named after the
// script, one testcase per expectation named "FILE:LINE expect NAME VALUE",
// a failure element for each that did not hold; one testcase with an error
// element for each line that failed at run time (a snapshot that could not be
// written), which the errors attributes count. A `nonce` (--report-nonce),
// when not null, is the testsuite's one property, named "nonce". Written to a temporary file
// beside `path` and renamed into place, so that no half report is ever left;
// false with the reason in `error`.
bool writeJUnitReport(const TestScript& script, double seconds, const std::string& path,
                      const char* nonce, std::string& error);

}  // namespace tessarel

#endif
