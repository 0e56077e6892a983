// WebProtocolTest -- the drawing commands as the page reads them, and the
// pages' messages decoded as the window decodes its events.

#include "web/WebProtocol.h"

#include <gtest/gtest.h>

#include <cstring>

#include "display/Window.h"

using namespace tessarel;

// Checks the page protocol both ways: WebDrawing writes each drawing call as one newline-ended
// line of a command letter and its numbers, and textAt and title turn line breaks and tabs into
// spaces. decodePageMessage accepts only exactly spaced messages whose numbers lie in each kind's
// range, filling a WebInput, while pageAnswer writes a token after "!". The expected text shows
// paints as numbers: fill with webHIZ gives "F 6", webCursor "F 7", and pie with webZERO "E 3".
TEST(WebProtocol, eachPrimitiveIsOneLineOfItsLetterAndNumbers) {
    WebDrawing d;
    static const char* const colours[numberOfWebPaints] = {
        "#000000", "#ffffff", "#ff0000", "#00ff00", "#0000ff", "#ffa500", "#808080", "#ff00ff"};
    d.size(1025, 825);
    // The second argument follows the eight colours as a ninth entry, so 0x00ffff is written
    // "#00ffff".
    d.palette(colours, 0x00ffff);
    d.clear();
    d.clearArea(1, 2, 3, 4);
    d.line(-5, 0, 7, 8);
    d.boldLine(1, 1, 2, 2);
    d.rectangle(0, 0, 10, 10);
    d.fill(webHIZ, 1, 2, 3, 4);
    d.arc(0, 0, 8, 8, 0, 23040);
    d.pie(webZERO, 0, 0, 8, 8, -5760, 11520);
    const int clips[] = {0, 0, 5, 5, 10, 10, 2, 2};
    // The count 2 means two rectangles of four numbers each, so all eight values go on the one K
    // line.
    d.clip(clips, 2);
    d.unclip();
    d.subWindow(3, 4, 50, 60);
    d.select(1);
    d.fill(webCursor, 0, 0, 1, 9);
    d.select(0);
    EXPECT_EQ(d.text, "S 1025 825\n"
                      "P #000000 #ffffff #ff0000 #00ff00 #0000ff #ffa500 #808080 #ff00ff #00ffff\n"
                      "C\nA 1 2 3 4\nL -5 0 7 8\nB 1 1 2 2\nR 0 0 10 10\nF 6 1 2 3 4\n"
                      "O 0 0 8 8 0 23040\nE 3 0 0 8 8 -5760 11520\nK 0 0 5 5 10 10 2 2\nU\n"
                      "D 3 4 50 60\nV 1\nF 7 0 0 1 9\nV 0\n");
}

TEST(WebProtocol, textsKeepToOneLine) {
    WebDrawing d;
    // Each control character becomes one space: "S=1\t " ends in two spaces, the title's \r leaves
    // a trailing space, and empty text still writes "T 0 0 " with its space.
    d.textAt(10, 20, "T=5 Q=0\nS=1\t ");
    d.title("ALU -- lab 3\r");
    d.textAt(0, 0, "");
    EXPECT_EQ(d.text, "T 10 20 T=5 Q=0 S=1  \nW ALU -- lab 3 \nT 0 0 \n");
}

TEST(WebProtocol, wellFormedMessagesGiveTheWindowsEvents) {
    // word is the packed value; x and y are compared only for kinds from buttonPressed on.
    struct Case {
        const char* message;
        int kind, word, x, y;
    } cases[] = {
        {"c 97", characterTyped, 97, 0, 0},
        {"c 1", characterTyped, 1, 0, 0},  // Control-a
        {"c 127", characterTyped, 127, 0, 0},
        {"f 1", functionKeyPressed, 1, 0, 0},
        {"f 35", functionKeyPressed, 35, 0, 0},
        {"a -1", cursorKeyPressed, -1, 0, 0},  // Home
        {"a 14", cursorKeyPressed, 14, 0, 0},
        {"b 1 10 20", buttonPressed, 1 << 24 | 10 << 12 | 20, 10, 20},
        {"r 3 4095 0", buttonReleased, 3 << 24 | 4095 << 12, 4095, 0},
        // Beyond 4095 and below 0 the word wraps; the unpacked position does not.
        {"b 2 5000 -3", buttonPressed, 2 << 24 | (5000 & 0xFFF) << 12 | (-3 & 0xFFF), 5000, -3},
        {"m 7 8", pointerDragged, 7 << 12 | 8, 7, 8},
        {"k 1", pageDrew, 1, 0, 0},
        {"k 1000", pageDrew, 1000, 0, 0},
        {"w", pageFellBehind, 0, 0, 0},
        {"t 1", lanesKey, lanesZoomIn, 0, 0},
        {"t 6", lanesKey, lanesFollow, 0, 0},
        {"t 10", lanesKey, lanesPageDown, 0, 0},
        {"u 300 -2", lanesButton, 0, 300, -2},
        {"? 1", pageAsked, 1, 0, 0},
        {"? 999999", pageAsked, 999999, 0, 0},
    };
    for (const Case& c : cases) {
        WebInput in{};
        ASSERT_TRUE(decodePageMessage(c.message, std::strlen(c.message), in)) << c.message;
        EXPECT_EQ(in.kind, c.kind) << c.message;
        EXPECT_EQ(in.word, c.word) << c.message;
        // For "b 1 10 20" the word is 1<<24 | 10<<12 | 20 = 16818196, and x, y stay 10, 20; for "b
        // 2 5000 -3" only the word keeps the low twelve bits, 904 and 4093.
        if (c.kind >= buttonPressed) {
            EXPECT_EQ(in.x, c.x) << c.message;
            EXPECT_EQ(in.y, c.y) << c.message;
        }
    }
}

TEST(WebProtocol, anAnswerCarriesTheTokenItAnswers) {
    EXPECT_EQ(pageAnswer(1), "! 1");
    EXPECT_EQ(pageAnswer(999999), "! 999999");
}

TEST(WebProtocol, anythingElseIsMalformed) {
    // Refused here are stray, leading or doubled spaces, trailing text, leading zeros, unknown
    // letters and values just outside each kind's range, such as "k 0" and "k 1001".
    const char* const bad[] = {
        "",
        "c",
        "c ",
        "c 0",
        "c 128",
        "c -1",
        "c 1 ",
        " c 1",
        "c  1",
        "c 1\n",
        "c 1 2",
        "c x",
        "c 1x",
        "c 0000001",
        "f 0",
        "f 36",
        "a -2",
        "a 15",
        "b 0 1 1",
        "b 6 1 1",
        "b 1 1",
        "b 1 65536 0",
        "r 1 0 -65536",
        "m 1",
        "m 1 2 3",
        "s 1025 825",
        "k 0",
        "k 1001",
        "k",
        "k -1",
        "x 1",
        "C",
        "c -",
        "m - 1",
        "w ",
        "w 1",
        "t 0",
        "t 11",
        "t",
        "u 1",
        "u 1 2 3",
        "u 65536 0",
        "?",
        "? ",
        "? 0",
        "? 1000000",
        "? -1",
        "? 1 2",
        "?  1",
        "! 1",
    };
    for (const char* message : bad) {
        WebInput in{};
        EXPECT_FALSE(decodePageMessage(message, std::strlen(message), in)) << '"' << message << '"';
    }
    // A message with a NUL inside, and one past the limit.
    WebInput in{};
    // The length 4 takes in the NUL after "c 9", so the decoder must judge by the length given,
    // not stop at the NUL.
    EXPECT_FALSE(decodePageMessage("c 9\0", 4, in));
    // This message is maxPageMessage + 3 bytes long, more than the limit allows even though it
    // starts as a valid "c 1".
    std::string longest = "c 1" + std::string(maxPageMessage, ' ');
    EXPECT_FALSE(decodePageMessage(longest.data(), longest.size(), in));
}
