// Memory files: the three forms read into words, and one line for each
// malformed file.
#include "components/MemoryFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

using namespace tessarel;

namespace {

using Words = std::vector<unsigned long long>;

// A file in a fresh folder of its own, removed with the fixture.
class MemoryFiles : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/memory-files-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
    }
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    std::string folder;
};

TEST_F(MemoryFiles, ReadsTheThreeForms) {
    struct Case {
        const char* what;
        std::string text;
        int width;
        Words words;  // of a memory of 8 words
    } cases[] = {
        {"raw with runs and a comment", "v2.0 raw\n1f 3*2 # three twos\n0 ff\n", 8,
         {0x1f, 2, 2, 2, 0, 0xff, 0, 0}},
        {"plain, blank lines and comments", "# digits\n3\n\n a # padded\nF\n", 4,
         {3, 0xa, 0xf, 0, 0, 0, 0, 0}},
        {"Intel HEX, bytes as words", ":0300020001020FE9\n:00000001FF\n", 4,
         {0, 0, 1, 2, 0xf, 0, 0, 0}},
        {"Intel HEX, two bytes a word, low byte first", ":0400000034120100B5\n:00000001FF\n",
         16, {0x1234, 1, 0, 0, 0, 0, 0, 0}},
        {"a full memory", "v2.0 raw\n8*7\n", 3, {7, 7, 7, 7, 7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        Words words;
        std::string error;
        EXPECT_TRUE(readMemoryFile(write("m.hex", c.text), 8, c.width, words, error))
            << c.what << ": " << error;
        EXPECT_EQ(words, c.words) << c.what;
    }
}

TEST_F(MemoryFiles, ReportsEachMalformedFileOnOneLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // after "PATH"
    } cases[] = {
        {"bad checksum", ":0300020001020F3A\n:00000001FF\n", ":1: checksum 3A, expected E9"},
        {"odd digits in a record", ":0300020001020FE\n:00000001FF\n",
         ":1: odd number of hexadecimal digits"},
        {"record length", ":0400020001020FE8\n:00000001FF\n", ":1: record length 4, but 3 data bytes"},
        {"no end record", ":0300020001020FE9\n", ": no end-of-file record (type 01)"},
        {"record after the end", ":00000001FF\n:0300020001020FE9\n",
         ":2: a record after the end-of-file record"},
        {"unsupported record type", ":020000040000FA\n", ":1: record type 04 is not supported (only 00 and 01)"},
        {"Intel HEX beyond the memory", ":0100080001F6\n:00000001FF\n",
         ":1: more words than the 8 the memory holds"},
        {"Intel HEX byte too wide", ":0100010010EE\n:00000001FF\n",
         ":1: word 10 at byte 1 is wider than 4 bits"},
        {"too many raw words", "v2.0 raw\n5*1 4*2\n", ":2: more words than the 8 the memory holds"},
        {"a huge run", "v2.0 raw\n999999999*1\n", ":2: more words than the 8 the memory holds"},
        {"too many plain words", "1\n2\n3\n4\n5\n6\n7\n8\n9\n",
         ":9: more words than the 8 the memory holds"},
        {"not hexadecimal", "1\n2\nzz\n", ":3: 'zz' is not a hexadecimal word"},
        {"two words on a plain line", "1 2\n", ":1: more than one word on a line"},
        {"too wide", "v2.0 raw\n1 10\n", ":2: word 10 is wider than 4 bits"},
        {"run without a count", "v2.0 raw\n*3\n", ":2: '*3' has no run length before '*'"},
        {"not text", std::string("1\n\0\n", 4), ": not a text file"},
    };
    for (const Case& c : cases) {
        const std::string path = write("rom.hex", c.text);
        Words words;
        std::string error;
        EXPECT_FALSE(readMemoryFile(path, 8, 4, words, error)) << c.what;
        EXPECT_EQ(error, path + c.error) << c.what;
    }
}

TEST_F(MemoryFiles, ReportsFilesThatCannotBeRead) {
    Words words;
    std::string error;
    EXPECT_FALSE(readMemoryFile(folder + "/none.hex", 8, 4, words, error));
    EXPECT_EQ(error, folder + "/none.hex: cannot be read: No such file or directory");
    EXPECT_FALSE(readMemoryFile(folder, 8, 4, words, error));
    EXPECT_EQ(error, folder + ": is a folder, not a file");
    // A device that never ends is read no further than the bound.
    EXPECT_FALSE(readMemoryFile("/dev/zero", 8, 4, words, error));
    EXPECT_EQ(error, "/dev/zero: larger than " + std::to_string(maxMemoryFileBytes) + " bytes");
}

}  // namespace
