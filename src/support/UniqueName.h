// UniqueName -- names made unique with a suffix "_N": the wires' names, the
// dump's scopes and its vectors. Used by any layer.
#ifndef TESSAREL_SUPPORT_UNIQUE_NAME_H
#define TESSAREL_SUPPORT_UNIQUE_NAME_H

#include <string>
#include <unordered_set>

namespace tessarel {

// The first of base, base_N, base_N+1, base_N+2 ... that `taken` does not
// hold, added to it. N is firstSuffix (2 unless told): where an earlier
// search for the same base stopped, so that many repeats of one name cost
// no more than one search each.
std::string uniqueName(const std::string& base, std::unordered_set<std::string>& taken,
                       int firstSuffix = 2);

}  // namespace tessarel

#endif
