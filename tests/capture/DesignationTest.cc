// Schematic designations: how a macro's place nests the places of its parts
// and how labels are inherited and replaced.
#include <gtest/gtest.h>

#include <cstring>

#include "Schmtc.h"

// A designation made from a place alone is at graphic level 1, and a label given as 0 leaves the
// decal null rather than pointing at an empty text.
TEST(SD, TopLevelDesignation) {
    SD sd("3c", 0);
    EXPECT_EQ(sd.graphicLevel, 1);
    EXPECT_STREQ(sd.graphicPosition, "3c");
    EXPECT_EQ(sd.decal, nullptr);

    SD labelled("1a", "Cin");
    EXPECT_STREQ(labelled.decal, "Cin");
}

// The child's position is the parent's position, a dot, then its own part. Its level is the
// parent's plus one: "2b-5b" at level 1 with "ab" gives "2b-5b.ab" at level 2, and adding "aa"
// gives level 3.
TEST(SD, NestingAppendsThePositionOneLevelDeeper) {
    SD alu("2b-5b", 0);
    SD inner(alu, "ab", 0);
    EXPECT_EQ(inner.graphicLevel, 2);
    EXPECT_STREQ(inner.graphicPosition, "2b-5b.ab");
    EXPECT_EQ(inner.decal, nullptr);
    SD innermost(inner, "aa", 0);
    EXPECT_EQ(innermost.graphicLevel, 3);
    EXPECT_STREQ(innermost.graphicPosition, "2b-5b.ab.aa");
    // The parent is left as it was.
    EXPECT_STREQ(alu.graphicPosition, "2b-5b");
    EXPECT_EQ(alu.graphicLevel, 1);
}

// The child's label is the parent's label followed by the child's, with a null on either side
// simply dropped. Only when both are null does the child stay unlabelled.
TEST(SD, NestedLabelIsTheParentsFollowedByTheChilds) {
    const struct {
        const char* parent;
        const char* child;
        const char* expected;  // null: no label
    } cases[] = {
        {"FA", "1", "FA1"},
        {"FA", nullptr, "FA"},
        {nullptr, "G", "G"},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SD parent("1a", c.parent);
        SD child(parent, "bb", c.child);
        if (c.expected) {
            ASSERT_NE(child.decal, nullptr);
            EXPECT_STREQ(child.decal, c.expected);
            EXPECT_NE(child.decal, parent.decal);  // a copy, not the parent's text
        } else {
            EXPECT_EQ(child.decal, nullptr);
        }
    }
}

// The comma with a text keeps the level and the position and replaces only the label. The new
// designation holds its own copy of the position, and the left operand keeps its old label.
TEST(SD, CommaGivesTheSamePlaceANewLabel) {
    SD sd(SD("2a", "FA"), "bc-cc", 0);
    SD labelled = (sd, "Sel");
    EXPECT_EQ(labelled.graphicLevel, 2);
    EXPECT_STREQ(labelled.graphicPosition, "2a.bc-cc");
    EXPECT_NE(labelled.graphicPosition, sd.graphicPosition);
    EXPECT_STREQ(labelled.decal, "Sel");
    EXPECT_STREQ(sd.decal, "FA");  // unchanged

    SD plain("4d", 0);
    SD named = (plain, "X");
    EXPECT_STREQ(named.decal, "X");
    EXPECT_EQ(plain.decal, nullptr);
}

// The texts are changed after construction to show that the designation copied them and does not
// point into the caller's buffers.
TEST(SD, CopiesOwnTheirTexts) {
    char pos[] = "1a";
    char label[] = "L";
    SD sd(pos, label);
    pos[0] = '9';
    label[0] = 'Z';
    EXPECT_STREQ(sd.graphicPosition, "1a");
    EXPECT_STREQ(sd.decal, "L");

    // A copy gets equal texts at different addresses, so freeing one designation's texts cannot
    // touch the other's.
    SD copy(sd);
    EXPECT_EQ(copy.graphicLevel, 1);
    EXPECT_STREQ(copy.graphicPosition, "1a");
    EXPECT_NE(copy.graphicPosition, sd.graphicPosition);
    EXPECT_STREQ(copy.decal, "L");
    EXPECT_NE(copy.decal, sd.decal);

    SD bare("2b", 0);
    SD bareCopy(bare);
    EXPECT_EQ(bareCopy.decal, nullptr);

    // Assignment takes the level, the position and the null label of the right side, dropping the
    // old label "old".
    SD assigned("7z", "old");
    assigned = SD(SD("5e", 0), "aa", 0);
    EXPECT_EQ(assigned.graphicLevel, 2);
    EXPECT_STREQ(assigned.graphicPosition, "5e.aa");
    EXPECT_EQ(assigned.decal, nullptr);
}
