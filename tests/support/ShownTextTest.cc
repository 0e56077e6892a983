// ShownText: texts from users' files as messages show them, escaped and cut.
#include <gtest/gtest.h>

#include <string>

#include "support/ShownText.h"

using namespace tessarel;

TEST(ShownText, EscapesWhatIsNotPrintableAndCutsWhatIsLong) {
    // Lengths around the 200-character limit on shown text: 197 plus a four-character escape makes
    // 201 and is cut, while 196 plus one makes exactly 200 and fits.
    const std::string a200(200, 'a'), a197(197, 'a'), a196(196, 'a');
    struct Case {
        const char* what;
        std::string text, shown;
    } cases[] = {
        {"printable ASCII kept", "count[3] ~x", "count[3] ~x"},
        {"nothing", "", ""},
        {"a NUL", std::string("O\0NE", 4), "O\\x00NE"},
        {"an escape sequence", "\x1b[1m", "\\x1b[1m"},
        {"tab, carriage return, delete", "\t\r\x7f", "\\x09\\x0d\\x7f"},
        {"UTF-8 bytes one by one", "\xc3\xa9", "\\xc3\\xa9"},
        {"exactly the longest", a200, a200},
        {"one more than the longest", a200 + "b", a200 + "..."},
        {"an escape that would pass the end is left out whole", a197 + "\x01", a197 + "..."},
        {"an escape that ends at the end is kept", a196 + "\x01", a196 + "\\x01"},
        {"a megabyte", std::string(1 << 20, '\xff'), [] {
             std::string s;
             // Fifty four-character escapes fill the 200 characters exactly, so only the cut mark
             // follows and the rest of the megabyte is dropped.
             for (int i = 0; i < 50; i++) s += "\\xff";
             return s + "...";
         }()},
    };
    // Each failure names its case by what.
    for (const Case& c : cases) EXPECT_EQ(shownText(c.text), c.shown) << c.what;
}
