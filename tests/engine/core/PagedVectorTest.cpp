#include "engine/core/PagedVector.h"

#include <gtest/gtest.h>
#include <string>

using Engine::PagedVector;

namespace {

// Pages of four, so that a few elements cross page boundaries.
using SmallPages = PagedVector<std::string, 2>;

// GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&& once it is inlined (optimised builds).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(PagedVectorTest, GrowingAcrossPagesKeepsEveryElementInPlace) {
    SmallPages values;
    std::vector<const std::string*> addresses;
    for (int i = 0; i < 11; ++i) addresses.push_back(&values.emplace_back("v" + std::to_string(i)));
    ASSERT_EQ(values.size(), 11u);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i], "v" + std::to_string(i));
        EXPECT_EQ(&values[i], addresses[i]) << "element " << i << " moved while the array grew";
    }
    EXPECT_EQ(values.back(), "v10");
}

#pragma GCC diagnostic pop
TEST(PagedVectorTest, ElementsGrownAgainAfterAShrinkStartEmpty) {
    SmallPages values;
    for (int i = 0; i < 7; ++i) values.push_back("old" + std::to_string(i));
    values.resize(2); // keeps its first page, whose slots 2 and 3 still hold old strings
    values.resize(6);
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[1], "old1");
    for (size_t i = 2; i < 6; ++i) EXPECT_EQ(values[i], "") << "element " << i;
    values.clear();
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(values.emplace_back("new"), "new");
    EXPECT_EQ(values[0], "new");
}

} // namespace
