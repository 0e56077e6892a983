// ShownText -- texts from users' files, escaped and cut for messages.

#include "support/ShownText.h"

#include <cstdio>

namespace tessarel {

std::string shownText(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        char piece[5] = {ch, '\0'};
        if (c < ' ' || c >= 127) std::snprintf(piece, sizeof piece, "\\x%02x", c);
        if (out.size() + std::char_traits<char>::length(piece) > maxShownLength) return out + "...";
        out += piece;
    }
    return out;
}

}  // namespace tessarel
