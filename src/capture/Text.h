// Text -- private copies of NUL-terminated texts, the way every record keeps
// the texts and arrays it is given.
#ifndef TESSAREL_CAPTURE_TEXT_H
#define TESSAREL_CAPTURE_TEXT_H

#include <cstring>
#include <string_view>

namespace tessarel {

// A new[]-allocated copy of text; null for null.
inline char* copyText(const char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

// A new[]-allocated copy of the characters of text, NUL-terminated: a field
// read out of a longer text.
inline char* copyText(std::string_view text) {
    char* copy = new char[text.size() + 1];
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// A new[]-allocated copy of n elements; null when n is 0 or less.
template <typename T> T* copyArray(const T* from, int n) {
    if (n <= 0 || !from) return nullptr;
    T* copy = new T[n];
    std::memcpy(copy, from, sizeof(T) * n);
    return copy;
}

}  // namespace tessarel

#endif
