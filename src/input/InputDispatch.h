// InputDispatch -- input dispatch: one window event per call, to the switch keys,
// the function and cursor key operations and the pointer handling.
#ifndef TESSAREL_INPUT_INPUT_DISPATCH_H
#define TESSAREL_INPUT_INPUT_DISPATCH_H

namespace tessarel {

// Handles at most one event of the window (Windex::takeEvent: its own, or
// its event source's) without waiting; 0 when there was nothing to handle.
int anyWindowEvents();
// A printable key typed: the switch or pulser bound to it toggles, or a
// message says that nothing is bound to it.
void keyCharacter(int c);

}  // namespace tessarel

#endif
