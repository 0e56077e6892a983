// web-decode -- the run's decoder of page messages for the page's own tests:
// reads one message a line on standard input and writes "KIND WORD X Y" for
// each that decodes, "refused" for each that does not.

#include <iostream>
#include <string>

#include "web/WebProtocol.h"

using namespace tessarel;

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        WebInput in{};
        if (decodePageMessage(line.data(), line.size(), in))
            std::cout << in.kind << ' ' << in.word << ' ' << in.x << ' ' << in.y << '\n';
        else
            std::cout << "refused\n";
    }
    return 0;
}
