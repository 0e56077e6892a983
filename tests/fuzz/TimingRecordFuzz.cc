// Fuzz target: the timing record and its picture. The bytes are a program:
// lanes over wires (none at all too), changes at times that only grow, with
// steps up to the largest time, restarts, reaching further; then the
// picture of the whole run, and of a window, is drawn. Times never go
// backwards in a lane, and nothing reads outside its tables.
#include "FuzzCheck.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "display/TimingDiagram.h"

using namespace tessarel;

namespace {

struct Bytes {
    const std::uint8_t* p;
    std::size_t left;
    unsigned next() {
        if (left == 0) return 0;
        left--;
        return *p++;
    }
    unsigned long time() {
        unsigned long t = 0;
        for (int i = 0; i < 8; i++) t = t << 8 | next();
        return t;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes b{data, size};
    const int signals = 1 + static_cast<int>(b.next() % 12);
    TimingRecord record(b.next() % 2 == 0, 16 + b.next() % 64);
    for (unsigned lanes = b.next() % 5; lanes > 0; lanes--) {
        std::vector<int> wires;
        for (unsigned w = 1 + b.next() % 6; w > 0; w--)
            wires.push_back(static_cast<int>(b.next() % static_cast<unsigned>(signals)));
        record.addLane("lane" + std::to_string(lanes), wires, signals);
    }
    std::vector<SignalValue> levels(static_cast<size_t>(signals));
    for (SignalValue& v : levels) v = static_cast<SignalValue>(b.next() % 5);
    record.start(levels.data());
    unsigned long t = 0;
    while (b.left > 0) {
        const unsigned op = b.next() % 8;
        if (op < 5) {
            // A step: small, or anywhere up to the largest time.
            const unsigned long step = b.next() % 4 == 0 ? b.time() : b.next() % 8;
            t = step > ~0UL - t ? ~0UL : t + step;
            record.change(t, static_cast<int>(b.next() % static_cast<unsigned>(signals)),
                          static_cast<SignalValue>(b.next() % 5));
        } else if (op == 5) {
            for (SignalValue& v : levels) v = static_cast<SignalValue>(b.next() % 5);
            record.restart(t, levels.data());
            t = 0;
        } else {
            record.reach(t);
        }
    }
    for (const TimingLane& lane : record.lanes)
        for (size_t i = 1; i < lane.changes.size(); i++)
            FUZZ_CHECK(lane.changes[i].time >= lane.changes[i - 1].time);
    const std::string whole = timingSvg(record);
    FUZZ_CHECK(whole.find("</svg>") != std::string::npos);
    const unsigned long from = record.now / 3, to = record.now - record.now / 4;
    if (to > from) FUZZ_CHECK(timingSvg(record, from, to).find("</svg>") != std::string::npos);
    return 0;
}
