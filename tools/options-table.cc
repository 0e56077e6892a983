// options-table -- prints what the option table (src/config/OptionTable)
// says for the documents that list the options:
//   options-table --manual   the OPTIONS list of tessarel(7), in roff
//   options-table --names    every option's spelling, one a line
// tools/update-options.sh puts the first into man/tessarel.7; the test
// tools.options-table holds the page and the README's table to both.
#include <cstring>
#include <iostream>

#include "config/OptionTable.h"

using namespace tessarel;

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--manual") == 0) {
        writeManualOptions(std::cout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--names") == 0) {
        for (const OptionEntry& option : allOptions()) {
            if (option.letter)
                std::cout << '-' << option.letter << '\n';
            else
                std::cout << option.name << '\n';
        }
        return 0;
    }
    std::cerr << "usage: options-table --manual | --names" << std::endl;
    return 2;
}
