// MemoryFiles -- reading a memory's words. The whole file is read first,
// bounded, then parsed line by line; the first fault ends the reading with
// one line naming the file and the line.

#include "components/MemoryFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessarel {

using std::string;

namespace {

// Reads at most maxMemoryFileBytes; false with the reason otherwise.
bool readWhole(const string& path, string& text, string& error) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    size_t n;
    bool tooLarge = false, failed = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        if (static_cast<long>(text.size() + n) > maxMemoryFileBytes) {
            tooLarge = true;
            break;
        }
        text.append(buffer, n);
    }
    if (!tooLarge && std::ferror(f)) failed = true;
    std::fclose(f);
    if (tooLarge) {
        error = path + ": larger than " + std::to_string(maxMemoryFileBytes) + " bytes";
        return false;
    }
    if (failed) {
        error = path + ": cannot be read";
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

string hexByte(unsigned v) {
    char s[3];
    std::snprintf(s, sizeof s, "%02X", v & 0xFFu);
    return s;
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

    bool fail(const string& what) {
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    bool fits(unsigned long long v) const { return width >= 64 || v >> width == 0; }
    string tooWide(const string& token) const {
        return "word " + token + " is wider than " + std::to_string(width) + " bits";
    }
    string tooMany() const {
        return "more words than the " + std::to_string(capacity) + " the memory holds";
    }

    // A hexadecimal word of at most 16 digits that fits the width.
    bool parseWord(const string& token, unsigned long long& v) {
        if (token.empty() || token.size() > 16) return fail("'" + token + "' is not a word");
        v = 0;
        for (char c : token) {
            const int d = hexDigit(c);
            if (d < 0) return fail("'" + token + "' is not a hexadecimal word");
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
                return fail("'" + token + "' has no run length before '*'");
            times = std::stol(n);
            value = token.substr(star + 1);
        }
        unsigned long long v;
        return parseWord(value, v) && store(v, times);
    }

    // ":LLAAAATT<data>CC"
    bool intelRecord(const string& text, bool& ended) {
        if (ended) return fail("a record after the end-of-file record");
        const string digits = text.substr(1);
        for (char c : digits)
            if (hexDigit(c) < 0) return fail(string("'") + c + "' is not a hexadecimal digit");
        if (digits.size() % 2) return fail("odd number of hexadecimal digits");
        std::vector<unsigned> bytes;
        for (size_t i = 0; i < digits.size(); i += 2)
            bytes.push_back(
                static_cast<unsigned>(hexDigit(digits[i]) * 16 + hexDigit(digits[i + 1])));
        if (bytes.size() < 5) return fail("record shorter than its five fixed bytes");
        const unsigned length = bytes[0];
        if (bytes.size() != length + 5)
            return fail("record length " + std::to_string(length) + ", but " +
                        std::to_string(bytes.size() - 5) + " data bytes");
        unsigned sum = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i++) sum += bytes[i];
        const unsigned expected = (0x100u - (sum & 0xFFu)) & 0xFFu;
        if (bytes.back() != expected)
            return fail("checksum " + hexByte(bytes.back()) + ", expected " + hexByte(expected));
        const unsigned type = bytes[3];
        if (type == 1) {
            ended = true;
            return true;
        }
        if (type != 0)
            return fail("record type " + hexByte(type) + " is not supported (only 00 and 01)");
        const long perWord = (width + 7) / 8;
        const long address = static_cast<long>(bytes[1] << 8 | bytes[2]);
        for (unsigned i = 0; i < length; i++) {
            const long at = address + i, word = at / perWord;
            const int shift = static_cast<int>(at % perWord) * 8;
            if (word >= capacity) return fail(tooMany());
            unsigned long long& w = words[static_cast<size_t>(word)];
            w = (w & ~(0xFFull << shift)) | static_cast<unsigned long long>(bytes[4 + i]) << shift;
            if (!fits(w))
                return fail(tooWide(hexByte(bytes[4 + i]) + " at byte " + std::to_string(at)));
        }
        return true;
    }
};

// The line without its comment and surrounding blanks.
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

}  // namespace

bool readMemoryFile(const string& path, long capacity, int width,
                    std::vector<unsigned long long>& words, string& error) {
    words.assign(static_cast<size_t>(capacity), 0);
    string text;
    if (!readWhole(path, text, error)) return false;
    if (text.find('\0') != string::npos) {
        error = path + ": not a text file";
        return false;
    }
    Reader r{path, capacity, width, words, error};
    enum Form { unknown, raw, intel, plain } form = unknown;
    bool ended = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == string::npos) end = text.size();
        const string whole = text.substr(at, end - at);
        at = end + 1;
        r.line++;
        const string s = trimmed(whole);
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
            if (!r.intelRecord(s, ended)) return false;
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
            if (s.find_first_of(" \t") != string::npos)
                return r.fail("more than one word on a line");
            unsigned long long v;
            if (!r.parseWord(s, v) || !r.store(v, 1)) return false;
        }
    }
    if (form == intel && !ended) {
        error = path + ": no end-of-file record (type 01)";
        return false;
    }
    return true;
}

}  // namespace tessarel
