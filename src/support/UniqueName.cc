// UniqueName -- the first free "_N" suffix.

#include "support/UniqueName.h"

namespace tessarel {

std::string uniqueName(const std::string& base, std::unordered_set<std::string>& taken,
                       int firstSuffix) {
    // The insert's second field is false when base was already taken, so the bare name is returned
    // only on its first use.
    if (taken.insert(base).second) return base;
    // Unbounded: it stops at the first new candidate, e.g. "w" with "w" and "w_2" taken gives
    // "w_3".
    for (int n = firstSuffix;; n++) {
        std::string candidate = base + "_" + std::to_string(n);
        if (taken.insert(candidate).second) return candidate;
    }
}

}  // namespace tessarel
