/*
 * Shapes short strings in several scripts with the game's font and checks the result from two
 * sides: the glyphs that came out and the byte ranges of the clusters. Shape turns a string into
 * styled text and then into a ShapedParagraph using one font at size 24, and the tests read only
 * that paragraph. Cluster positions are UTF-8 byte offsets, so a Han character moves them on by
 * three.
 */
#include "TextTestSupport.h"

#include "engine/text/RichText.h"
#include "engine/text/TextShaper.h"

#include <set>

using namespace Engine;

namespace {

class TextShaperTest : public EngineTest::TextTest {
protected:
    ShapedParagraph Shape(const std::string& text) {
        styled_ = ParseRichText(text, {}, false);
        const Font& font = face->AtSize(24);
        // The range covers the whole plain text, and the callback returns the same font for any
        // style, so markup can't change which font is used.
        return ShapeParagraph(styled_, 0, styled_.plain.size(),
                              [&](const TextSpanStyle&) -> const Font& { return font; });
    }
    // Holds the text of the latest Shape call; the next call overwrites it.
    StyledText styled_;
};

struct ShapeCase {
    const char* label;
    const char* text;
    // Counted in characters, not bytes: "第3关 Level" has three characters, a space and five
    // letters, which makes 9.
    size_t clusters;
};

class TextShaperCaseTest : public TextShaperTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TextShaperCaseTest, EveryCharacterGetsARealGlyph) {
    const ShapeCase& c = GetParam();
    const ShapedParagraph shaped = Shape(c.text);
    EXPECT_EQ(shaped.clusters.size(), c.clusters);
    ASSERT_FALSE(shaped.glyphs.empty());
    for (const ShapedGlyph& glyph : shaped.glyphs) {
        EXPECT_NE(glyph.glyphIndex, 0u) << "a .notdef glyph in \"" << c.text << "\"";
        EXPECT_GT(glyph.advancePixels, 0.0f);
    }
    // Clusters tile the text in reading order.
    size_t at = 0;
    // Each cluster must begin where the previous one ended, so a gap, an overlap or a reordering
    // fails here.
    for (const ShapedCluster& cluster : shaped.clusters) {
        EXPECT_EQ(cluster.start, at);
        at = cluster.end;
    }
    // The last cluster has to reach the end in bytes: 12 for the four characters of "开始游戏".
    EXPECT_EQ(at, std::string_view(c.text).size());
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextShaperCaseTest,
                         ::testing::Values(ShapeCase{"Latin", "Start game", 10},
                                           ShapeCase{"Chinese", "开始游戏", 4},
                                           ShapeCase{"ChinesePunctuation", "你好，世界！", 6},
                                           ShapeCase{"Japanese", "ゲームを始める", 7},
                                           ShapeCase{"Cyrillic", "Привет", 6},
                                           ShapeCase{"Mixed", "第3关 Level", 9}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TextShaperTest, DistinctHanCharactersGetDistinctGlyphs) {
    const ShapedParagraph shaped = Shape("开始游戏");
    std::set<uint32_t> glyphs;
    for (const ShapedGlyph& glyph : shaped.glyphs)
        glyphs.insert(glyph.glyphIndex);
    EXPECT_EQ(glyphs.size(), 4u);
}

TEST_F(TextShaperTest, ScriptChangesStartNewRunsAndNeutralsStayWithTheirNeighbour) {
    const ShapedParagraph shaped = Shape("ab 开始");
    ASSERT_EQ(shaped.clusters.size(), 5u);
    // Clusters 0 to 2 are a, b and the space; 3 and 4 are the Han characters.
    EXPECT_EQ(shaped.clusters[0].run, shaped.clusters[2].run) << "the space stays with the Latin run";
    EXPECT_NE(shaped.clusters[2].run, shaped.clusters[3].run);
    EXPECT_EQ(shaped.clusters[3].run, shaped.clusters[4].run);
}

TEST_F(TextShaperTest, MalformedUtf8IsShapedWithoutLosingBytes) {
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    // The six bytes end in a three-byte sequence that lacks its last byte.
    const ShapedParagraph shaped = Shape("a\xff\xfe"
                                         "b\xe5\xbc");
    ASSERT_FALSE(shaped.clusters.empty());
    EXPECT_EQ(shaped.clusters.front().start, 0u);
    EXPECT_EQ(shaped.clusters.back().end, 6u);
}

} // namespace
