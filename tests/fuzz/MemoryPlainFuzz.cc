// Fuzz target: memory files of plain words, one a line: the input's text
// after a first word 0, which makes the file plain whatever follows (see
// MemoryFileFuzz.h).
#include "MemoryFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return checkMemoryText(data, size, [](const std::string& s) { return "0\n" + s; });
}
