// LayeredNands -- the generated circuit that bench-scale times phase by
// phase and bench-web-scale serves with --web: `gates` two-input gates,
// W = 1024 a layer, gate j of a layer a Nand of gates j and (j * 7 + 3) mod W
// of the layer before, the first layer reading 16 clocks. Every gate has its
// own cell: a block per 1024 gates ("ab"), a cell per gate inside it ("cd"),
// two levels deep.
#ifndef TESSAREL_BENCH_LAYERED_NANDS_H
#define TESSAREL_BENCH_LAYERED_NANDS_H

#include <string>
#include <vector>

#include "Tessarel.h"

namespace bench {

// Two characters naming cell n of a 32 x 32 grid.
inline std::string cell(int n) {
    return std::string(1, static_cast<char>('0' + n / 32)) + static_cast<char>('0' + n % 32);
}

inline void layeredNands(long gates) {
    const int width = 1024, clocks = 16;
    std::vector<Signal*> previous, current;
    for (int k = 0; k < clocks; k++) {
        Signal* s = new Signal(1, "clk");
        Clock(SD("00", 0), *s, 20 + k, 5 + k, 50 + 2 * k, Zero);
        previous.push_back(s);
    }
    for (long g = 0; g < gates; g++) {
        const int j = static_cast<int>(g % width);
        if (j == 0 && g > 0) {  // the next layer reads this one
            for (Signal* s : previous) delete s;
            previous.swap(current);
            current.clear();
        }
        Signal* out = new Signal(1, "g");
        const size_t n = previous.size();
        const Signal& a = *previous[j % n];
        const Signal& b = *previous[(j * 7 + 3) % n];
        const SD block(cell(static_cast<int>(g / width) % 1024).c_str(), 0);
        Nand(SD(block, cell(j).c_str(), 0), (a, b), *out);
        current.push_back(out);
    }
    for (Signal* s : previous) delete s;
    for (Signal* s : current) delete s;
}

}  // namespace bench

#endif
