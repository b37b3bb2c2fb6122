/*
 * Checks that Guid and its text form agree in both directions, and that its order and hash suit
 * the standard containers. Parsing yields an optional, so malformed text shows up as an empty
 * result. Most cases start from fixed text, while generated values are judged by their layout, a
 * round trip and a set that collects them.
 */
#include "engine/math/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

using namespace Engine;

namespace {

constexpr const char* kText = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST(GuidTest, ParsesGroupedAndPlainFormsInEitherCase) {
    for (const char* text : {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E",
                             "0f8fad5bd9cb469fa16570867728950e"}) {
        const auto guid = Guid::Parse(text);
        ASSERT_TRUE(guid.has_value()) << text;
        EXPECT_EQ(guid->ToString(), kText);
        // The first and last bytes pin the storage order: bytes follow the text from left to
        // right, so the leading group is not byte-swapped.
        EXPECT_EQ(guid->Bytes()[0], 0x0F);
        EXPECT_EQ(guid->Bytes()[15], 0x0E);
    }
}

TEST(GuidTest, RefusesMalformedText) {
    for (const char* text :
         {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
          "0f8fad5bd-9cb-469f-a165-70867728950e", "0f8fad5b_d9cb_469f_a165_70867728950e",
          "0g8fad5b-d9cb-469f-a165-70867728950e", "{0f8fad5b-d9cb-469f-a165-70867728950e}",
          "0f8fad5b-d9cb-469f-a165-7086772895-e", "0f8fad5bd9cb469fa16570867728950 "}) {
        EXPECT_FALSE(Guid::Parse(text).has_value()) << text;
    }
}

TEST(GuidTest, EmptyGuidIsAllZeros) {
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid::Parse("00000000000000000000000000000000")->IsEmpty());
    EXPECT_FALSE(Guid::Parse(kText)->IsEmpty());
}

TEST(GuidTest, NewGuidsAreDistinctVersion4) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        // With hyphens after 8 and 13 characters, index 14 opens the third group, the version
        // digit. Index 19 opens the fourth, whose top two bits are 10 in binary, hence 8, 9, a or
        // b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(Guid::Parse(text), guid);
        EXPECT_TRUE(seen.insert(guid).second) << "repeated " << text;
    }
}

TEST(GuidTest, OrderFollowsTheText) {
    const std::set<Guid> sorted{
        *Guid::Parse("ff000000000000000000000000000000"), *Guid::Parse("00000000000000000000000000000001"),
        *Guid::Parse("0000000000000000000000000000000f"), *Guid::Parse("10000000000000000000000000000000")};
    // Empty text sorts before any other, so the first comparison holds.
    std::string previous;
    for (const Guid& guid : sorted) {
        EXPECT_LT(previous, guid.ToString());
        previous = guid.ToString();
    }
    EXPECT_EQ(sorted.size(), 4u);
}

TEST(GuidTest, HashSeparatesGuidsDifferingInEitherHalf) {
    const std::hash<Guid> hash;
    const Guid a = *Guid::Parse("00000000000000000000000000000001");
    const Guid b = *Guid::Parse("00000000000000010000000000000000");
    // Both halves equal 1 here, so a hash that merely XORs them would cancel to the same result as
    // the all-zero Guid.
    const Guid c = *Guid::Parse("00000000000000010000000000000001");
    EXPECT_NE(hash(a), hash(Guid()));
    EXPECT_NE(hash(b), hash(Guid()));
    EXPECT_NE(hash(a), hash(b));
    EXPECT_NE(hash(c), hash(Guid()));
    EXPECT_EQ(hash(a), hash(*Guid::Parse("00000000-0000-0000-0000-000000000001")));
}

} // namespace
