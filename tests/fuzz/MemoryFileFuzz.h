// MemoryFileFuzz -- what the memory-file targets share. The first byte of
// an input chooses the width (1 to 64 bits), the second the number of
// words (1 to 65536, a power of two as a memory has); the rest, made into
// one form by its target, is the file. A file is read into exactly that
// many words, each within the width, or refused with one printable line
// naming the file, no longer than a message with its texts cut can be.
#ifndef TESSAREL_TESTS_FUZZ_MEMORY_FILE_FUZZ_H
#define TESSAREL_TESTS_FUZZ_MEMORY_FILE_FUZZ_H

#include "FuzzCheck.h"
#include <cstdint>
#include <string>
#include <vector>

#include "components/MemoryFiles.h"

inline int checkMemoryText(const std::uint8_t* data, std::size_t size,
                           std::string (*form)(const std::string&)) {
    if (size < 2) return 0;
    const int width = 1 + data[0] % 64;
    const long capacity = 1L << (data[1] % 17);
    const std::string text = form(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    std::vector<unsigned long long> words;
    std::string error;
    if (tessarel::readMemoryText("fuzz.hex", text, capacity, width, words, error)) {
        FUZZ_CHECK(error.empty());
        FUZZ_CHECK(static_cast<long>(words.size()) == capacity);
        for (unsigned long long w : words) FUZZ_CHECK(width == 64 || w >> width == 0);
    } else {
        FUZZ_CHECK(error.compare(0, 9, "fuzz.hex:") == 0);
        FUZZ_CHECK(error.size() < 600);
        for (char c : error) FUZZ_CHECK(c >= ' ' && c < 127);
    }
    return 0;
}

#endif
