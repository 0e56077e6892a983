// UniqueName: the first free "_N" suffix, as the wires, the dump's scopes and
// its vectors take it.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "support/UniqueName.h"

using namespace tessarel;

TEST(UniqueName, TakesTheNameItselfOrTheFirstFreeSuffix) {
    std::unordered_set<std::string> taken{"a", "a_2", "b"};
    EXPECT_EQ(uniqueName("c", taken), "c");       // free: kept
    EXPECT_EQ(uniqueName("a", taken), "a_3");     // a_2 is someone's own name
    EXPECT_EQ(uniqueName("a", taken), "a_4");     // and a_3 is taken now
    EXPECT_EQ(uniqueName("b", taken, 5), "b_5");  // the search starts where told
    EXPECT_EQ(taken.count("a_4"), 1u);
}
