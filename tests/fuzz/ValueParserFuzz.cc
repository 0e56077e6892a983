// Fuzz target: the values of expect and set lines. The first byte chooses
// the width (1 to 64 wires); the rest is the value. A value is refused with
// a reason or gives exactly one level per wire.
#include "FuzzCheck.h"
#include <cstdint>
#include <string>
#include <vector>

#include "harness/TestScript.h"

using namespace tessarel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const size_t width = 1 + data[0] % 64;
    const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<SignalValue> levels;
    std::string error;
    if (valueLevels(value, width, levels, error)) {
        FUZZ_CHECK(levels.size() == width);
        for (SignalValue v : levels) FUZZ_CHECK(static_cast<unsigned>(v) <= ONE);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
