// Keys -- the keys as the window reports them, which are also the codes of
// the key operations: the keyboard, the -F and -K strings of the command
// line and test scripts all reach the operations through these numbers.
#ifndef TESSAREL_DISPLAY_KEYS_H
#define TESSAREL_DISPLAY_KEYS_H

namespace tessarel {

// FUNCTION-KEY OPERATIONS. F1-F10 by their number. The detail and repaint
// operations have numbers above them, which the control keys use and which a
// -F string reaches by the character '0' + number (so "-F K" is Control-a).
enum FunctionKey {
    restartKey = 1,        // F1: restart at time 0
    linesKey = 2,          // F2: interconnect lines
    labelsKey = 3,         // F3: component labels
    leadsKey = 4,          // F4: leads and tabs
    leadNamesKey = 5,      // F5: signal names on the leads
    timeLineKey = 6,       // F6: time, queue length and slowness line
    muxOnlyKey = 7,        // F7: lines to multiplexer inputs only
    superProbesKey = 8,    // F8: super probes
    windowingModeKey = 9,  // F9: windowing mode of the mouse
    exitKey = 10,          // F10 (and the window's close button): exit
    moreDetailKey = 20,    // -F D
    mostDetailKey = 21,    // -F E
    leastDetailKey = 24,   // -F H
    controlAKey = 27,      // -F K, Control-a: least detail
    controlNKey = 29,      // -F M, Control-n: less detail
    controlLKey = 31,      // -F O, Control-l: repaint
    controlZKey = 33,      // -F Q, Control-z: most detail
    controlMKey = 35,      // -F S, Control-m (and Return): more detail
    lessDetailKey = 37,    // -F U
};

// CURSOR-KEY OPERATIONS, counted from Left as the window reports the cursor
// block (Home is -1, End 6); a -K string reaches them by '0' + number.
enum CursorKey {
    leftKey = 0,   // slower
    upKey = 1,     // full speed
    rightKey = 2,  // faster
    downKey = 3,   // halt or resume
};

// The control characters that have an operation (Control-a is 1, and so on).
enum ControlCharacter {
    controlA = 1,
    controlL = 12,
    controlM = 13,
    controlN = 14,
    controlZ = 26,
};

}  // namespace tessarel

#endif
