// KeyOperations -- the function-key and cursor-key operations, reached from the
// keyboard and from the -F and -K strings.
#ifndef TESSAREL_INPUT_KEY_OPERATIONS_H
#define TESSAREL_INPUT_KEY_OPERATIONS_H

#include "display/Keys.h"

namespace tessarel {

// A FunctionKey: display switches, detail level, repaint, restart, exit.
// Another number writes "Unused Function key F<n>" on standard error.
void FunctionKeyOperate(int keyChar);
// A CursorKey: slower, full speed, faster, halt or resume. Another number
// writes "Unused Cursor key = <n>" on standard error.
void CursorKeyOperate(int keyChar);

}  // namespace tessarel

#endif
