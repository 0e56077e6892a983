// MemoryFiles -- reading a memory's words. The whole file is read first,
// bounded, then parsed line by line; the first fault ends the reading with
// one line naming the file and the line.

#include "components/MemoryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/ShownText.h"

namespace tessarel {

using std::string;

namespace {

// What a file that is not a regular file is, for the message refusing it.
const char* notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

// Reads at most maxMemoryFileBytes of a regular file; false with the reason
// otherwise. The file is opened without waiting (a named pipe with no writer
// would hold the open for ever) and refused when it is not a regular file,
// before anything is read from it.
bool readWhole(const string& path, string& text, string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error = path + ": cannot be read: " + std::strerror(errno);
        close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + ": " + notAFile(st.st_mode);
        close(fd);
        return false;
    }
    // The size is checked again while reading, as the file may grow.
    bool tooLarge = st.st_size > maxMemoryFileBytes, failed = false;
    char buffer[65536];
    while (!tooLarge) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        if (static_cast<long>(text.size()) + n > maxMemoryFileBytes)
            tooLarge = true;
        else
            text.append(buffer, static_cast<size_t>(n));
    }
    const int readError = errno;
    close(fd);
    if (tooLarge) {
        error = path + ": larger than " + std::to_string(maxMemoryFileBytes) + " bytes";
        return false;
    }
    if (failed) {
        error = path + ": cannot be read: " + std::strerror(readError);
        return false;
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// v in upper-case hexadecimal, with at least `digits` digits.
string hexText(unsigned long long v, int digits) {
    char s[20];
    std::snprintf(s, sizeof s, "%0*llX", digits, v);
    return s;
}

string dataBytes(unsigned n) { return std::to_string(n) + (n == 1 ? " data byte" : " data bytes"); }

// The bytes of an Intel HEX record, from the digits after its ':', checked
// as a record: digits in pairs, the five fixed bytes, the length they give
// and the checksum. On a fault returns false with why set to what is wrong.
bool recordBytes(const string& digits, std::vector<unsigned>& bytes, string& why) {
    for (char c : digits)
        if (hexDigit(c) < 0) {
            why = "'" + shownText(string(1, c)) + "' is not a hexadecimal digit";
            return false;
        }
    if (digits.size() % 2) {
        why = "odd number of hexadecimal digits";
        return false;
    }
    bytes.clear();
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<unsigned>(hexDigit(digits[i]) * 16 + hexDigit(digits[i + 1])));
    if (bytes.size() < 5) {
        why = "record shorter than its five fixed bytes";
        return false;
    }
    const unsigned length = bytes[0];
    if (bytes.size() != length + 5) {
        why = "record length " + std::to_string(length) + ", but " +
              dataBytes(static_cast<unsigned>(bytes.size() - 5));
        return false;
    }
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i++) sum += bytes[i];
    const unsigned expected = (0x100u - (sum & 0xFFu)) & 0xFFu;
    if (bytes.back() != expected) {
        why = "checksum " + hexText(bytes.back(), 2) + ", expected " + hexText(expected, 2);
        return false;
    }
    return true;
}

// The reader's position and the words so far.
struct Reader {
    const string& path;
    long capacity;
    int width;
    std::vector<unsigned long long>& words;
    string& error;
    int line = 0;
    long count = 0;  // words given so far (raw and plain)

    // Intel HEX: the end-of-file record seen, a data byte given, and the
    // base that the last record 02 or 04 set. Under a segment (02) a
    // record's addresses wrap within the segment's 64 KiB; under a linear
    // base (04) they run on.
    bool ended = false;
    bool anyData = false;
    unsigned long long base = 0;
    bool segmented = false;

    bool fail(const string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    bool fits(unsigned long long v) const { return width >= 64 || v >> width == 0; }
    string tooWide(const string& word) const {
        return "word " + word + " is wider than " + std::to_string(width) + " bits";
    }
    string tooMany() const {
        return "more words than the " + std::to_string(capacity) + " the memory holds";
    }

    // A hexadecimal word of at most 16 digits that fits the width.
    bool parseWord(const string& token, unsigned long long& v) {
        if (token.empty() || token.size() > 16)
            return fail("'" + shownText(token) + "' is not a word (1 to 16 hexadecimal digits)");
        v = 0;
        for (char c : token) {
            const int d = hexDigit(c);
            if (d < 0) return fail("'" + shownText(token) + "' is not a hexadecimal word");
            v = v << 4 | static_cast<unsigned>(d);
        }
        if (!fits(v)) return fail(tooWide(token));
        return true;
    }
    bool store(unsigned long long v, long times) {
        if (times > capacity - count) return fail(tooMany());
        for (long i = 0; i < times; i++) words[static_cast<size_t>(count++)] = v;
        return true;
    }

    // "N*value" or "value".
    bool rawToken(const string& token) {
        const size_t star = token.find('*');
        long times = 1;
        string value = token;
        if (star != string::npos) {
            const string n = token.substr(0, star);
            if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != string::npos)
                return fail("'" + shownText(token) + "' has no run length before '*'");
            times = std::stol(n);
            value = token.substr(star + 1);
        }
        unsigned long long v;
        return parseWord(value, v) && store(v, times);
    }

    // ":LLAAAATT<data>CC"
    bool intelRecord(const string& text) {
        if (ended) return fail("a record after the end-of-file record");
        std::vector<unsigned> bytes;
        string why;
        if (!recordBytes(text.substr(1), bytes, why)) return fail(why);
        const unsigned length = bytes[0], offset = bytes[1] << 8 | bytes[2], type = bytes[3];
        const string typeName = "record type " + hexText(type, 2);
        switch (type) {
        case 0: return dataRecord(offset, &bytes[4], length);
        case 1: ended = true; return true;
        case 2:
        case 4:
            if (length != 2) return fail(typeName + " has " + dataBytes(length) + ", not 2");
            base = static_cast<unsigned long long>(bytes[4] << 8 | bytes[5])
                   << (type == 2 ? 4 : 16);
            segmented = type == 2;
            return true;
        case 3:
        case 5:
            // A start address: where a processor would begin, nothing a memory holds.
            if (length != 4) return fail(typeName + " has " + dataBytes(length) + ", not 4");
            return true;
        default: return fail(typeName + " is not supported (only 00 to 05)");
        }
    }

    // The record's bytes at byte addresses: a word of more than 8 bits
    // takes ceil(width / 8) bytes, low byte first, so word k is bytes
    // k * that to k * that + that - 1. A word is judged whole once the
    // record has given its bytes.
    bool dataRecord(unsigned offset, const unsigned* data, unsigned length) {
        const unsigned long long perWord = static_cast<unsigned>((width + 7) / 8);
        std::vector<unsigned long long> touched;
        for (unsigned i = 0; i < length; i++) {
            const unsigned long long at =
                base +
                (segmented ? (offset + i) & 0xFFFFu : offset + static_cast<unsigned long long>(i));
            const unsigned long long word = at / perWord;
            if (word >= static_cast<unsigned long long>(capacity))
                return fail("byte " + std::to_string(at) +
                            (perWord > 1 ? " (word " + std::to_string(word) + ")" : string()) +
                            " is beyond the " + std::to_string(capacity) +
                            " words the memory holds");
            const int shift = static_cast<int>(at % perWord) * 8;
            unsigned long long& w = words[static_cast<size_t>(word)];
            w = (w & ~(0xFFull << shift)) | static_cast<unsigned long long>(data[i]) << shift;
            if (touched.empty() || touched.back() != word) touched.push_back(word);
            anyData = true;
        }
        for (const unsigned long long word : touched) {
            const unsigned long long w = words[static_cast<size_t>(word)];
            if (fits(w)) continue;
            const unsigned long long first = word * perWord;
            const string bytesText = perWord == 1 ? "byte " + std::to_string(first)
                                                  : "bytes " + std::to_string(first) + "-" +
                                                        std::to_string(first + perWord - 1);
            return fail(tooWide(hexText(w, static_cast<int>(perWord) * 2) + " at " + bytesText));
        }
        return true;
    }
};

// The line without its comment and surrounding blanks (a carriage return
// before the line end among them).
// A record of Intel HEX has no '#': one there is reported as a bad digit
// count or length.
string trimmed(string s) {
    const size_t hash = s.find('#');
    if (hash != string::npos) s.erase(hash);
    const char* blanks = " \t\r\f\v";
    const size_t first = s.find_first_not_of(blanks);
    if (first == string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Whether a plain line, refused, is an Intel HEX record without its ':'.
bool recordWithoutColon(const string& s) {
    std::vector<unsigned> bytes;
    string why;
    return recordBytes(s, bytes, why);
}

}  // namespace

bool readMemoryFile(const string& path, long capacity, int width,
                    std::vector<unsigned long long>& words, string& error) {
    words.assign(static_cast<size_t>(capacity), 0);
    string text;
    if (!readWhole(path, text, error)) return false;
    return readMemoryText(path, text, capacity, width, words, error);
}

bool readMemoryText(const string& path, string text, long capacity, int width,
                    std::vector<unsigned long long>& words, string& error) {
    words.assign(static_cast<size_t>(capacity), 0);
    // A byte-order mark that some editors write first is no part of the text.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    Reader r{path, capacity, width, words, error};
    const size_t nul = text.find('\0');
    if (nul != string::npos) {
        r.line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n'));
        return r.fail("a NUL byte: not a text file");
    }
    enum Form { unknown, raw, intel, plain } form = unknown;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == string::npos) end = text.size();
        const string s = trimmed(text.substr(at, end - at));
        at = end + 1;
        r.line++;
        if (s.empty()) continue;
        if (form == unknown) {
            if (s == "v2.0 raw") {
                form = raw;
                continue;
            }
            form = s[0] == ':' ? intel : plain;
        }
        if (form == intel) {
            if (s[0] != ':') return r.fail("expected a record starting with ':'");
            if (!r.intelRecord(s)) return false;
        } else if (form == raw) {
            size_t i = 0;
            while (i < s.size()) {
                const size_t b = s.find_first_of(" \t", i);
                const string token = s.substr(i, b == string::npos ? string::npos : b - i);
                if (!token.empty() && !r.rawToken(token)) return false;
                if (b == string::npos) break;
                i = b + 1;
            }
        } else {
            unsigned long long v;
            const bool stored = s.find_first_of(" \t") != string::npos
                                    ? r.fail("more than one word on a line")
                                    : r.parseWord(s, v) && r.store(v, 1);
            if (stored) continue;
            if (recordWithoutColon(s))
                error += " (with a ':' before it the line would be an Intel HEX record)";
            return false;
        }
    }
    switch (form) {
    case unknown:
        error = path + ": no words (the file is empty or holds only blank lines and comments)";
        return false;
    case raw:
        if (r.count > 0) return true;
        error = path + ": no words after the 'v2.0 raw' line";
        return false;
    case intel:
        if (!r.ended) {
            error = path + ": no end-of-file record (type 01)";
            return false;
        }
        if (r.anyData) return true;
        error = path + ": no words (no data record gives a byte)";
        return false;
    case plain: return true;
    }
    return true;
}

}  // namespace tessarel
