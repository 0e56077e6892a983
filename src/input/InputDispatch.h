// InputDispatch -- input dispatch: one window event per call, to the switch keys,
// the function and cursor key operations and the pointer handling.
#ifndef TESSAREL_INPUT_INPUT_DISPATCH_H
#define TESSAREL_INPUT_INPUT_DISPATCH_H

namespace tessarel {

class Windex;

// Where anyWindowEvents takes its events from: the window's own
// (Windex::checkEvent) while null; the web view puts the pages' inputs here.
// It gives the same kinds and event words as checkEvent, and sets the
// window's pointerX and pointerY with a button or a drag.
extern void (*windowEventSource)(Windex& window, int& eventType, int& keyChar);

// Handles at most one event without waiting; 0 when there was nothing to handle.
int anyWindowEvents();
// A printable key typed: the switch or pulser bound to it toggles, or a
// message says that nothing is bound to it.
void keyCharacter(int c);

}  // namespace tessarel

#endif
