/*
 * Tests the table that links layer numbers to names, and the bit masks built from those names. A
 * test defines the names it needs before using them, and captures the log where bad input should
 * be reported.
 */
#include "engine/physics/LayerMask.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(LayersTest, PredefinedAndGameDefinedNamesMapBothWays) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);

    Layers::Define(10, "Indicator");
    EXPECT_EQ(Layers::NameToLayer("Indicator"), 10);
    EXPECT_EQ(Layers::LayerToName(10), "Indicator");
    // Naming another layer the same moves the name.
    Layers::Define(11, "Indicator");
    EXPECT_EQ(Layers::NameToLayer("Indicator"), 11);
    // A name belongs to one layer at a time, so layer 10 is left unnamed.
    EXPECT_EQ(Layers::LayerToName(10), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
}

TEST(LayersTest, BadDefinitionsAreReportedAndIgnored) {
    ScopedLogCapture log;
    Layers::Define(32, "Beyond");
    Layers::Define(12, "");
    EXPECT_EQ(Layers::NameToLayer("Beyond"), -1);
    // One error for layer 32, past the last valid 31, and one for the empty name.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(LayerMaskTest, MaskOfNamesSetsTheirBitsAndSkipsUnknownOnes) {
    Layers::Define(8, "HexTile");
    Layers::Define(9, "TileSide");
    ScopedLogCapture log;
    const LayerMask mask = LayerMask::GetMask({"HexTile", "UI", "Missing", "TileSide"});
    EXPECT_EQ(mask.value, (1u << 8) | (1u << 5) | (1u << 9));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Missing'"));
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(0));
    // Shifting a 32-bit value by 32 is undefined in C++, so numbers out of range need an answer of
    // their own.
    EXPECT_FALSE(mask.Contains(32));
    EXPECT_TRUE(LayerMask::Everything().Contains(31));
    EXPECT_EQ(LayerMask::OfLayer(40), LayerMask::Nothing());
}

} // namespace
