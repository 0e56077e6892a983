// ComponentList -- component records in registration order.

#include "capture/ComponentList.h"

#include <cstring>
#include <iostream>

namespace tessarel {

using std::cerr;
using std::endl;

// Place 0 holds a lone NUL, the empty text that addText returns for null or empty input.
ComponentList::ComponentList() : numberOfComponents(0), texts(1, '\0') {}

int ComponentList::addText(const char* text) {
    if (!text || !*text) return 0;
    const int at = static_cast<int>(texts.size());
    texts.insert(texts.end(), text, text + std::strlen(text) + 1);
    return at;
}

int ComponentList::addInts(std::vector<int>& block, const int* from, int n) {
    const int at = static_cast<int>(block.size());
    // With n of zero or a null from, nothing goes in, but the current end still comes back as the
    // start.
    if (n > 0 && from) block.insert(block.end(), from, from + n);
    return at;
}

int ComponentList::add(const ComponentNode& record) {
    records.push_back(record);
    // Returns the number before the increment, so record i sits at records[i].
    return numberOfComponents++;
}

ComponentList::~ComponentList() {
    cerr << "There are " << numberOfComponents << " components." << endl;
}

}  // namespace tessarel
