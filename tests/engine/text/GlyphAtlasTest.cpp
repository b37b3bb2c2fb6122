/*
 * Checks that GlyphAtlas draws each glyph into a page once for each font size and then hands out
 * the same entry again. A newly drawn glyph marks its page dirty and raises the version, and
 * ClearDirty resets only the mark. Small atlases force the cases where a page fills up or a glyph
 * fits on no page.
 */
#include "TextTestSupport.h"

#include "engine/core/Log.h"

using namespace Engine;

namespace {

class GlyphAtlasTest : public EngineTest::TextTest {
protected:
    uint32_t GlyphOf(char32_t c, int size = 24) { return face->AtSize(size).GlyphIndexOf(c); }
};

// Rectangles that only touch do not overlap: with a at x 0 and width 10 and b at x 10, the test 10
// < 10 fails. Glyphs on different pages cannot overlap.
bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(GlyphAtlasTest, NewGlyphIsRasterisedOnceAndMarksItsPageDirty) {
    const Font& font = face->AtSize(24);
    // The reference is used again after later calls to Get, so entries must keep their address
    // while the atlas grows.
    const AtlasGlyph& glyph = atlas.Get(font, GlyphOf(U'开'));
    ASSERT_TRUE(glyph.HasPixels());
    ASSERT_EQ(atlas.pages().size(), 1u);
    const AtlasPage& page = atlas.pages()[0];
    EXPECT_TRUE(page.dirty);
    EXPECT_EQ(atlas.version(), 1u);
    EXPECT_LE(page.dirtyRect.x, glyph.x);
    EXPECT_GE(page.dirtyRect.x + page.dirtyRect.width, glyph.x + glyph.width);

    // Counts the non-zero pixels in the glyph's box. Pages are stored row by row, so a pixel lies
    // at row times page size plus column.
    int inked = 0;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            inked += page.pixels[static_cast<size_t>(glyph.y + y) * page.sizePixels + glyph.x + x] > 0;
    // More than a tenth of the box must be inked; for a box of 20 by 20 that is more than 40
    // pixels.
    EXPECT_GT(inked, glyph.width * glyph.height / 10) << "the bitmap was copied in";
    // Texture coordinates are pixel edges divided by the page size: x = 32 on a page of 128 gives
    // 0.25.
    EXPECT_NEAR(glyph.u0, static_cast<float>(glyph.x) / page.sizePixels, 1e-6f);
    EXPECT_NEAR(glyph.v1, static_cast<float>(glyph.y + glyph.height) / page.sizePixels, 1e-6f);

    // Without this reset, the page would still be dirty from the first Get and the check below
    // would say nothing about the second.
    atlas.ClearDirty(0);
    const AtlasGlyph& again = atlas.Get(font, GlyphOf(U'开'));
    EXPECT_EQ(&again, &glyph);
    EXPECT_FALSE(atlas.pages()[0].dirty) << "a packed glyph is reused";
    EXPECT_EQ(atlas.version(), 1u);
    EXPECT_EQ(atlas.glyphCount(), 1);

    atlas.Get(face->AtSize(30), GlyphOf(U'开', 30));
    EXPECT_TRUE(atlas.pages()[0].dirty) << "another size is another glyph";
    EXPECT_EQ(atlas.version(), 2u);
    EXPECT_EQ(atlas.glyphCount(), 2);
}

TEST_F(GlyphAtlasTest, SpacesTakeNoRoom) {
    const AtlasGlyph& space = atlas.Get(face->AtSize(24), GlyphOf(U' '));
    EXPECT_FALSE(space.HasPixels());
    // A glyph without pixels changes no page, so the version stays put and nothing needs
    // uploading.
    EXPECT_EQ(atlas.version(), 0u);
}

TEST_F(GlyphAtlasTest, PackedGlyphsNeverOverlapAndSpillOntoNewPages) {
    // One page of 128 pixels has no room for all 26 characters at this size, so the atlas must
    // open another.
    GlyphAtlas small(128);
    const Font& font = face->AtSize(28);
    std::vector<const AtlasGlyph*> packed;
    for (char32_t c : std::u32string_view(U"开始游戏设置商店任务奖励关卡地图森林河流村庄农田铁路")) {
        const AtlasGlyph& glyph = small.Get(font, font.GlyphIndexOf(c));
        ASSERT_TRUE(glyph.HasPixels());
        EXPECT_GE(glyph.x, GlyphAtlas::kPaddingPixels);
        EXPECT_LE(glyph.x + glyph.width, 128 - GlyphAtlas::kPaddingPixels);
        EXPECT_LE(glyph.y + glyph.height, 128 - GlyphAtlas::kPaddingPixels);
        EXPECT_LE(glyph.u1, 1.0f);
        for (const AtlasGlyph* other : packed)
            EXPECT_FALSE(Overlap(glyph, *other));
        packed.push_back(&glyph);
    }
    EXPECT_GT(small.pages().size(), 1u);
    // The last glyph lies on the newest page.
    EXPECT_EQ(packed.back()->page, static_cast<int>(small.pages().size()) - 1);
}

TEST_F(GlyphAtlasTest, GlyphLargerThanAPageIsLeftBlankWithAWarning) {
    GlyphAtlas tiny(32);
    ScopedLogCapture log;
    const AtlasGlyph& glyph = tiny.Get(face->AtSize(64), GlyphOf(U'开', 64));
    EXPECT_FALSE(glyph.HasPixels());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "larger than an atlas page"));
    // The blank result is remembered, so a second request does not log the warning again.
    tiny.Get(face->AtSize(64), GlyphOf(U'开', 64));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
