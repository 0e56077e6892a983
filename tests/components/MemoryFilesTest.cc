// Memory files: the three forms read into words, and one line for each
// malformed file.
#include "components/MemoryFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace tessarel;

namespace {

using Words = std::vector<unsigned long long>;

// A file in a fresh folder of its own, removed with the fixture.
class MemoryFiles : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in dir itself, so dir then names the new folder, one per
        // test.
        char dir[] = "/tmp/memory-files-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
    }
    // Removes the folder with everything the test wrote into it, the named pipe too.
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }
    // Returns the full path, used both to read the file and to build the expected errors.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is read.
        std::ofstream(path) << text;
        return path;
    }
    std::string folder;
};

TEST_F(MemoryFiles, ReadsTheThreeForms) {
    // An Intel HEX record is ':', length, two-byte address, type and data, then a checksum
    // bringing the byte sum to 0 mod 256: for :0300020001020FE9 the bytes 03 00 02 00 01 02 0F sum
    // to 0x17, and 0x100 - 0x17 = 0xE9. Width 4 takes a byte a word, widths 12 and 16 two bytes
    // low first, so byte 2 is word 1. In raw form n*v repeats v n times.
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
        {"raw, lower case and CRLF", "v2.0 raw\r\n1f 2*a\r\nB\r\n", 8,
         {0x1f, 0xa, 0xa, 0xb, 0, 0, 0, 0}},
        {"plain after a byte-order mark", "\xEF\xBB\xBF" "3\r\n4\n", 4, {3, 4, 0, 0, 0, 0, 0, 0}},
        {"Intel HEX, lower case and CRLF", ":0300020001020fe9\r\n:00000001ff\r\n", 4,
         {0, 0, 1, 2, 0xf, 0, 0, 0}},
        {"Intel HEX after a byte-order mark", "\xEF\xBB\xBF:0100000001FE\n:00000001FF\n", 1,
         {1, 0, 0, 0, 0, 0, 0, 0}},
        {"12-bit words take two bytes each", ":0400020034020F00B5\n:00000001FF\n", 12,
         {0, 0x234, 0xf, 0, 0, 0, 0, 0}},
    };
    // Each case overwrites the same m.hex in the fixture's folder.
    for (const Case& c : cases) {
        Words words;
        std::string error;
        EXPECT_TRUE(readMemoryFile(write("m.hex", c.text), 8, c.width, words, error))
            << c.what << ": " << error;
        EXPECT_EQ(words, c.words) << c.what;
    }
}

// Records 02 and 04 set the base of the byte addresses that follow, so that
// a memory of 65536 16-bit words (128 KiB) is reached whole; under a segment
// (02) the addresses of a record wrap within its 64 KiB. Records 03 and 05
// name where a processor would start and leave the words alone.
TEST_F(MemoryFiles, FollowsExtendedAddresses) {
    // Linear base 0001 (type 04) makes byte 0x10002 of the next record word 0x8001, low byte AB;
    // segment 1000 (type 02) starts at 0x10000, so offset FFFF is the high byte of word 0xFFFF and
    // the second byte wraps to offset 0, the low byte of word 0x8000.
    struct Case {
        const char* what;
        std::string text;
        std::map<long, unsigned long long> words;  // the others 0
    } cases[] = {
        {"a linear base past 64 KiB", ":020000040001F9\n:02000200AB0C45\n:00000001FF\n",
         {{0x8001, 0x0cab}}},
        {"a segment, wrapping within it", ":020000021000EC\n:02FFFF003412BA\n:00000001FF\n",
         {{0xffff, 0x3400}, {0x8000, 0x0012}}},
        {"the base set back to 0",
         ":020000040001F9\n:02000200AB0C45\n:020000040000FA\n:0400100001020304E2\n:00000001FF\n",
         {{0x8001, 0x0cab}, {8, 0x0201}, {9, 0x0403}}},
        {"start addresses ignored",
         ":0400000300003800C1\n:04000005000000CD2A\n:0400100001020304E2\n:00000001FF\n",
         {{8, 0x0201}, {9, 0x0403}}},
    };
    for (const Case& c : cases) {
        // 65536 words of 16 bits are 128 KiB, so words past 0x7FFF are reached only through a base
        // record.
        Words words, expected(65536, 0);
        for (const auto& w : c.words) expected[static_cast<size_t>(w.first)] = w.second;
        std::string error;
        EXPECT_TRUE(readMemoryFile(write("m.hex", c.text), 65536, 16, words, error))
            << c.what << ": " << error;
        // EXPECT_TRUE on == keeps a failure from printing both 65536-word vectors.
        EXPECT_TRUE(words == expected) << c.what;
    }
}

TEST_F(MemoryFiles, ReportsEachMalformedFileOnOneLine) {
    // Added when a plain word, given a ':' in front, would be a record with a correct checksum,
    // which is why the bad-checksum case gets none.
    const std::string hint = " (with a ':' before it the line would be an Intel HEX record)";
    const std::string empty =
        ": no words (the file is empty or holds only blank lines and comments)";
    // Each error follows the path, as ':LINE: message' or, for the whole file, ': message'.
    struct Case {
        const char* what;
        // A std::string built with its length keeps the NUL of the not-text case; a run past the
        // memory, such as 999999999, is refused as too many words; tokens over 200 characters are
        // cut with '...', and control and non-ASCII bytes are shown as \xNN.
        std::string text;
        std::string error;  // after "PATH"
        int width = 4;      // of a memory of 8 words
    } cases[] = {
        {"bad checksum", ":0300020001020F3A\n:00000001FF\n", ":1: checksum 3A, expected E9"},
        {"odd digits in a record", ":0300020001020FE\n:00000001FF\n",
         ":1: odd number of hexadecimal digits"},
        {"record length", ":0400020001020FE8\n:00000001FF\n", ":1: record length 4, but 3 data bytes"},
        {"no end record", ":0300020001020FE9\n", ": no end-of-file record (type 01)"},
        {"record after the end", ":00000001FF\n:0300020001020FE9\n",
         ":2: a record after the end-of-file record"},
        {"unsupported record type", ":020000060000F8\n",
         ":1: record type 06 is not supported (only 00 to 05)"},
        {"a linear base without its two bytes", ":0100000400FB\n:00000001FF\n",
         ":1: record type 04 has 1 data byte, not 2"},
        {"a start address without its four bytes", ":020000050000F9\n:00000001FF\n",
         ":1: record type 05 has 2 data bytes, not 4"},
        {"Intel HEX beyond the memory", ":0100080001F6\n:00000001FF\n",
         ":1: byte 8 is beyond the 8 words the memory holds"},
        {"Intel HEX beyond the memory, two bytes a word", ":0100100001EE\n:00000001FF\n",
         ":1: byte 16 (word 8) is beyond the 8 words the memory holds", 12},
        {"a linear base beyond the memory", ":020000040001F9\n:0100000001FE\n:00000001FF\n",
         ":2: byte 65536 is beyond the 8 words the memory holds"},
        {"a segment beyond the memory", ":020000020001FB\n:0100000001FE\n:00000001FF\n",
         ":2: byte 16 is beyond the 8 words the memory holds"},
        {"Intel HEX byte too wide", ":0100010010EE\n:00000001FF\n",
         ":1: word 10 at byte 1 is wider than 4 bits"},
        {"Intel HEX word too wide, named whole", ":0200020034F2D6\n:00000001FF\n",
         ":1: word F234 at bytes 2-3 is wider than 12 bits", 12},
        {"a word too wide by its earlier record", ":0100030010EC\n:0100020034C9\n:00000001FF\n",
         ":1: word 1000 at bytes 2-3 is wider than 12 bits", 12},
        {"a word too wide by its later record", ":0100020034C9\n:0100030010EC\n:00000001FF\n",
         ":2: word 1034 at bytes 2-3 is wider than 12 bits", 12},
        {"only the end record", ":00000001FF\n", ": no words (no data record gives a byte)"},
        {"too many raw words", "v2.0 raw\n5*1 4*2\n", ":2: more words than the 8 the memory holds"},
        {"a huge run", "v2.0 raw\n999999999*1\n", ":2: more words than the 8 the memory holds"},
        {"too many plain words", "1\n2\n3\n4\n5\n6\n7\n8\n9\n",
         ":9: more words than the 8 the memory holds"},
        {"not hexadecimal", "1\n2\nzz\n", ":3: 'zz' is not a hexadecimal word"},
        {"two words on a plain line", "1 2\n", ":1: more than one word on a line"},
        {"too wide", "v2.0 raw\n1 10\n", ":2: word 10 is wider than 4 bits"},
        {"run without a count", "v2.0 raw\n*3\n", ":2: '*3' has no run length before '*'"},
        {"not text", std::string("1\n\0\n", 4), ":2: a NUL byte: not a text file"},
        {"an empty file", "", empty},
        {"only blanks and comments", " \n# nothing yet\r\n\t\n", empty},
        {"only a byte-order mark", "\xEF\xBB\xBF\n", empty},
        {"a raw file without words", "v2.0 raw\n# none\n", ": no words after the 'v2.0 raw' line"},
        {"CRLF lines counted", "1\r\n2\r\nzz\r\n", ":3: 'zz' is not a hexadecimal word"},
        {"a control character escaped", "1\na\x1b[1mb\n", ":2: 'a\\x1b[1mb' is not a hexadecimal word"},
        {"a byte of another encoding escaped", "v2.0 raw\n\xc3\xa9\n",
         ":2: '\\xc3\\xa9' is not a hexadecimal word"},
        {"a bad digit in a record escaped", ":01\x7f" "00000001FE\n",
         ":1: '\\x7f' is not a hexadecimal digit"},
        {"a long token cut", "v2.0 raw\n" + std::string(5000, 'z') + "\n",
         ":2: '" + std::string(200, 'z') + "...' is not a word (1 to 16 hexadecimal digits)"},
        {"a record without its ':'", "0300020001020FE9\n",
         ":1: word 0300020001020FE9 is wider than 4 bits" + hint},
        {"an end record without its ':'", "1\n00000001ff\n",
         ":2: word 00000001ff is wider than 4 bits" + hint},
        {"a long record without its ':'", "0400000034120100B5\n",
         ":1: '0400000034120100B5' is not a word (1 to 16 hexadecimal digits)" + hint},
        {"no hint for a bad checksum", "0300020001020F3A\n",
         ":1: word 0300020001020F3A is wider than 4 bits"},
    };
    // The file is named rom.hex here, and its path starts every expected error.
    for (const Case& c : cases) {
        const std::string path = write("rom.hex", c.text);
        Words words;
        std::string error;
        EXPECT_FALSE(readMemoryFile(path, 8, c.width, words, error)) << c.what;
        // The error begins with the path exactly as it was given.
        EXPECT_EQ(error, path + c.error) << c.what;
    }
}

TEST_F(MemoryFiles, ReportsFilesThatCannotBeRead) {
    Words words;
    std::string error;
    // A missing file reports the system's reason after 'cannot be read'.
    EXPECT_FALSE(readMemoryFile(folder + "/none.hex", 8, 4, words, error));
    EXPECT_EQ(error, folder + "/none.hex: cannot be read: No such file or directory");
    // A folder is refused by its type, as are the device and the pipe below.
    EXPECT_FALSE(readMemoryFile(folder, 8, 4, words, error));
    EXPECT_EQ(error, folder + ": is a folder, not a file");
    // Neither a device that never ends nor a named pipe that no one writes
    // is waited on.
    EXPECT_FALSE(readMemoryFile("/dev/zero", 8, 4, words, error));
    EXPECT_EQ(error, "/dev/zero: is a device, not a file");
    const std::string pipe = folder + "/pipe.hex";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(readMemoryFile(pipe, 8, 4, words, error));
    EXPECT_EQ(error, pipe + ": is a named pipe, not a file");
    // A regular file beyond the bound is refused by its size.
    const std::string large = write("large.hex", "");
    // truncate lengthens the empty file to one byte past the bound without writing data; the error
    // names the size, not the NUL bytes the file now reads as.
    ASSERT_EQ(truncate(large.c_str(), maxMemoryFileBytes + 1), 0);
    EXPECT_FALSE(readMemoryFile(large, 8, 4, words, error));
    EXPECT_EQ(error, large + ": larger than " + std::to_string(maxMemoryFileBytes) + " bytes");
}

}  // namespace
