// Messages -- fixed message texts that several layers write, kept in one
// place so that the code and the golden files cannot drift apart.
#ifndef TESSAREL_SUPPORT_MESSAGES_H
#define TESSAREL_SUPPORT_MESSAGES_H

#include <string>

namespace tessarel {

// "PATH: cannot write WHAT (REASON)", REASON being strerror(code): a file the
// run was asked to write (the value change dump, the schematic) that could
// not be written.
std::string cannotWriteMessage(const std::string& path, const char* what, int code);

// The line after "Unable to open X Window": how to run without the window.
extern const char* const displayHint;

}  // namespace tessarel

#endif
