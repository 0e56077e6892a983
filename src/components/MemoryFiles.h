// MemoryFiles -- the words of a memory read from a file: "v2.0 raw", Intel
// HEX (records 00 to 05, at byte addresses) or plain hexadecimal words, one
// a line.
#ifndef TESSAREL_COMPONENTS_MEMORY_FILES_H
#define TESSAREL_COMPONENTS_MEMORY_FILES_H

#include <string>
#include <vector>

namespace tessarel {

// No file is read beyond this many bytes: a larger one (or a device that
// never ends) is an error, not a wait or an exhausted memory.
const long maxMemoryFileBytes = 16L << 20;

// Reads path into words (capacity words of width bits, 1 to 64; the words
// the file does not give are 0). On failure returns false with error set to
// the one line that reports it: "path:line: what" or "path: what". A path
// that is not a regular file (a folder, a named pipe, a device) is refused
// without waiting on it, and so is a file that gives no word. Texts from the
// file appear in the message as shownText shows them.
bool readMemoryFile(const std::string& path, long capacity, int width,
                    std::vector<unsigned long long>& words, std::string& error);

// The same for a file's text already read, path only naming it in messages.
bool readMemoryText(const std::string& path, std::string text, long capacity, int width,
                    std::vector<unsigned long long>& words, std::string& error);

}  // namespace tessarel

#endif
