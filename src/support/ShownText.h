// ShownText -- a text read from a user's file (a script's word, a memory
// file's token) as a message shows it. Used by any layer.
#ifndef TESSAREL_SUPPORT_SHOWN_TEXT_H
#define TESSAREL_SUPPORT_SHOWN_TEXT_H

#include <string>

namespace tessarel {

// The most characters shownText gives before its "...".
const std::size_t maxShownLength = 200;

// Bytes that are not printable ASCII (a NUL, a control character such as
// an escape, a stray byte of another encoding) as \xHH, so that what the
// message names can be seen and found in the file and never acts on the
// terminal; cut after maxShownLength characters, never inside a \xHH, and
// then followed by "...", so that a line of megabytes stays one short line.
std::string shownText(const std::string& text);

}  // namespace tessarel

#endif
