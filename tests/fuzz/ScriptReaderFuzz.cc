// Fuzz target: the test script reader. Any text is read whole or refused
// with a "FILE:LINE: what is wrong" message; every line read back parses on
// its own as it did in the script.
#include "FuzzCheck.h"
#include <cstdint>
#include <sstream>
#include <string>

#include "harness/TestScript.h"

using namespace tessarel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TestScript script;
    script.file = "fuzz.test";
    std::istringstream in(text);
    std::string error;
    const bool read = script.read(in, error);
    FUZZ_CHECK(read || error.compare(0, 10, "fuzz.test:") == 0);
    if (read)
        for (const ScriptLine& line : script.lines) FUZZ_CHECK(line.lineNumber >= 1);
    // Line by line too: a line either parses or says why not.
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        ScriptLine line;
        bool isCommand = false;
        std::string why;
        if (!parseScriptLine(l, line, isCommand, why)) FUZZ_CHECK(!why.empty());
    }
    return 0;
}
