// TestScript -- a run driven and checked by a script (--test=FILE): key
// presses at given simulated times, and expected levels of named wires.
// Every expectation writes PASS or FAIL on standard error; the run ends with
// a count, and the exit status says whether all held.
//
// Script lines (blank lines and lines starting with '#' are skipped; a word
// starting with '#' after a complete command begins a comment):
//   TIME press KEY          a printable character, F1-F35, Left, Up, Right, Down
//   TIME expect NAME LEVEL  ZERO ONE XXX HIZ UNINITIALIZED, or 0 1 X Z U
// TIMEs never decrease. NAME is a probe's label or a wire's unique name.
#ifndef TESSAREL_HARNESS_TEST_SCRIPT_H
#define TESSAREL_HARNESS_TEST_SCRIPT_H

#include <istream>
#include <string>
#include <vector>

#include "Signal.h"

struct ScriptLine {
    enum Kind { press, expect };
    Kind kind;
    unsigned long time;
    int lineNumber;
    // press: the key as the window reports it (a WindowEventKind:
    // characterTyped, functionKeyPressed or cursorKeyPressed) and its code
    // within that kind
    int keyKind;
    int key;
    // expect
    std::string name;
    SignalValue level;
    int wire;  // -1 until bound to the circuit
};

// Parses one line. Returns false with `error` set (without file and line)
// when the line is malformed; `isCommand` is false for blank and comment lines.
bool parseScriptLine(const std::string& text, ScriptLine& line, bool& isCommand,
                     std::string& error);

class TestScript {
public:
    std::string file;               // for messages
    std::vector<ScriptLine> lines;  // the commands, in order
    size_t next = 0;                // the first line not yet carried out
    int passed = 0;
    int failed = 0;

    // Reads every line; false with "FILE:LINE: what is wrong" in `error`.
    bool read(std::istream& in, std::string& error);
    // Binds each expectation to its wire: a probe's label first (the
    // lowest-numbered probe), then a wire's unique name. False with the
    // message for the first name that matches neither.
    bool bindNames(std::string& error);
    // Whether a line remains that the run can reach (none beyond -T's time).
    bool pending() const;
    // Carries out the lines due before the next queued event (every line
    // when nothing is queued), moving the clock on to each line's time: an
    // expectation is checked, a press is handled like the key typed in the
    // window.
    // Returns true after a press, whose effects the run must take first.
    bool carryOutDue(bool queueEmpty, unsigned long nextEventTime, unsigned long& clock);
    // Reports the expectations the run did not reach, then "N passed, M
    // failed". Returns the exit status: 0 when all held, else 3.
    int finish();
};

// The script of this run; null without --test.
extern TestScript* testScript;

// Reads the script of --test (when given) before the circuit is built; a
// file that cannot be read or a malformed line ends the process with 2.
void loadTestScript(const char* file);
// Binds the names once the circuit is elaborated; an unknown name ends the
// process with 2.
void bindTestScript();
// finish(), and releases the script; 0 without one.
int finishTestScript();

#endif
