// A bundle named from a string that is gone before the name is read: the
// bundle keeps its own copy, so the probe on data[3] is still called
// "data[3]" after the string's scope has ended and its stack reused.
#include "Tessarel.h"

#include <memory>
#include <string>

void simnet() {
    std::unique_ptr<Signal> data;
    {
        std::string name = std::string("da") + "ta";
        data.reset(new Signal(4, name.c_str()));
    }
    {
        std::string other = std::string("xx") + "xx";
        (void)other;
    }
    Probe(SD("1a", 0), (*data)[3], "", 0, nullptr);
}
