// Fuzz target: memory files in the "v2.0 raw" form, the input's text after
// that first line (see MemoryFileFuzz.h).
#include "MemoryFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return checkMemoryText(data, size, [](const std::string& s) { return "v2.0 raw\n" + s; });
}
