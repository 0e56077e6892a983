// InputDispatch -- input dispatch: one window event per call, to the switch keys,
// the function and cursor key operations and the pointer handling.
#ifndef TESSAREL_INPUT_INPUT_DISPATCH_H
#define TESSAREL_INPUT_INPUT_DISPATCH_H

#include "kernel/RunObserver.h"

namespace tessarel {

// Handles at most one event of the window (Windex::takeEvent: its own, or
// its event source's) without waiting; 0 when there was nothing to handle.
int anyWindowEvents();
// A printable key typed: the switch or pulser bound to it toggles, or a
// message says that nothing is bound to it.
void keyCharacter(int c);

// The window as one of the run's observers: where the run polls, and after
// it woke, it handles every event that has come; when the run is idle it
// waits on the window's connection, unless the window's events come from an
// event source (the web view's pages), whose observer waits for them. First
// in the list: what the window takes comes before the others step.
RunObserver& windowInputObserver();

}  // namespace tessarel

#endif
