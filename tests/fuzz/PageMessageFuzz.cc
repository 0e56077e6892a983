// Fuzz target: what a page sends and what waits for it. The first byte
// chooses the part.
//  - Even: the rest is one page message. It is refused, or decoded into one
//    of the window's inputs with its numbers in their ranges; a message that
//    decodes is at most maxPageMessage bytes and has no byte outside
//    printable ASCII.
//  - Odd: the rest is a run of drawings put into a batch and merged into a
//    second one, as the run passes its batches on to a page. Each byte puts
//    one drawing: item (byte % 8) - 4, which covers the special items and
//    noItem in place of -4, components 0-3, and byte / 8 a restart. The
//    text must hold each item's last drawing only, after the last restart,
//    in the order of those drawings, with every drawing outside an item in
//    its place; the lanes survive a restart.
#include "FuzzCheck.h"
#include <cstdint>
#include <string>
#include <vector>

#include "display/Window.h"
#include "web/WebProtocol.h"

using namespace tessarel;

namespace {

void decodeOne(const std::uint8_t* data, std::size_t size) {
    WebInput in{};
    if (!decodePageMessage(reinterpret_cast<const char*>(data), size, in)) return;
    FUZZ_CHECK(size >= 1 && size <= maxPageMessage);
    for (std::size_t i = 0; i < size; i++) FUZZ_CHECK(data[i] >= 32 && data[i] < 127);
    switch (in.kind) {
    case characterTyped: FUZZ_CHECK(in.word >= 1 && in.word <= 127); break;
    case functionKeyPressed: FUZZ_CHECK(in.word >= 1 && in.word <= 35); break;
    case cursorKeyPressed: FUZZ_CHECK(in.word >= -1 && in.word <= 14); break;
    case buttonPressed:
    case buttonReleased: {
        const unsigned button = static_cast<unsigned>(in.word) >> 24;
        FUZZ_CHECK(button >= 1 && button <= 5);
        FUZZ_CHECK(in.x >= -65535 && in.x <= 65535 && in.y >= -65535 && in.y <= 65535);
        break;
    }
    case pointerDragged:
    case lanesButton: FUZZ_CHECK(in.x >= -65535 && in.x <= 65535); break;
    case lanesKey: FUZZ_CHECK(in.word >= lanesZoomIn && in.word <= lanesPageDown); break;
    case pageDrew: FUZZ_CHECK(in.word >= 1 && in.word <= 1000); break;
    case pageFellBehind: break;
    case pageAsked: FUZZ_CHECK(in.word >= 1 && in.word <= 999999); break;
    default: FUZZ_CHECK(!"a kind the decoder does not make");
    }
}

struct Put {
    int item;
    std::string drawing;
};

void batches(const std::uint8_t* data, std::size_t size) {
    WebBatch first, second;
    std::vector<Put> kept;  // what the text must hold, in order
    for (std::size_t i = 0; i < size; i++) {
        const int k = data[i] % 8 - 4;
        const int item = k == -4 ? WebBatch::noItem : k;
        const bool restart = data[i] / 8 % 4 == 0 && item != WebBatch::lanesItem;
        WebBatch& into = i < size / 2 ? first : second;
        if (restart) {
            into.restart();
            std::vector<Put> lanes;
            for (const Put& p : kept)
                if (p.item == WebBatch::lanesItem) lanes.push_back(p);
            kept = lanes;
        }
        const std::string drawing = "F 1 " + std::to_string(i) + " 0 1 1\n";
        into.put(item, drawing);
        if (item != WebBatch::noItem)
            for (auto p = kept.begin(); p != kept.end(); ++p)
                if (p->item == item) {
                    kept.erase(p);
                    break;
                }
        kept.push_back(Put{item, drawing});
    }
    first.merge(second);
    std::string expected;
    for (const Put& p : kept) expected += p.drawing;
    FUZZ_CHECK(first.text() == expected);
    FUZZ_CHECK(first.bytes() == expected.size());
    FUZZ_CHECK(first.empty() == expected.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        decodeOne(data + 1, size - 1);
    else
        batches(data + 1, size - 1);
    return 0;
}
