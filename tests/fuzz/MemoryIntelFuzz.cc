// Fuzz target: memory files in Intel HEX, each line of the input that is
// not empty given the ':' that starts a record, so that mutations stay
// records (see MemoryFileFuzz.h).
#include "MemoryFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return checkMemoryText(data, size, [](const std::string& s) {
        std::string text;
        for (size_t at = 0; at <= s.size();) {
            size_t end = s.find('\n', at);
            if (end == std::string::npos) end = s.size();
            if (end > at) text += ":" + s.substr(at, end - at);
            if (end < s.size()) text += '\n';
            at = end + 1;
        }
        return text;
    });
}
