/*
 * Checks how text is laid out in a box: line breaking, alignment, fitting, truncation, links and
 * styles. Most tests build a TextLayout through the shared fixture and read its lines, characters
 * and quads, where a line refers to a range of characters and a character refers to bytes of the
 * marked-up source. Box sizes that decide a line break are measured from the font itself, so the
 * tests do not depend on exact glyph widths. The last tests cover broken markup, empty text and a
 * missing font.
 */
#include "TextTestSupport.h"

#include "engine/core/Log.h"

#include <algorithm>

using namespace Engine;

namespace {

class TextLayoutTest : public EngineTest::TextTest {
protected:
    // The plain text of a line, read back through the characters' source bytes.
    static std::string LineText(const TextLayout& layout, std::string_view source, int line) {
        std::string text;
        const TextLine& l = layout.lines[static_cast<size_t>(line)];
        // The range indexes layout.characters. The source must be the very string that was laid
        // out, tags included, because sourceByte counts from its start.
        for (int i = l.firstCharacter; i < l.firstCharacter + l.characterCount; ++i) {
            const TextCharacter& c = layout.characters[static_cast<size_t>(i)];
            text += source.substr(c.sourceByte, c.sourceByteCount);
        }
        return text;
    }
    // Hit tests aim at the middle of a box, where rounding at the edges cannot change the result.
    static glm::vec2 Centre(const TextRect& rect) {
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }
};

TEST_F(TextLayoutTest, ChineseLaysOutAsOneQuadPerCharacter) {
    const TextLayout layout = Build("开始游戏", Settings(400, 100, 32));
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.quads.size(), 4u);
    ASSERT_EQ(layout.characters.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Each of these characters takes three bytes in UTF-8, so they start at bytes 0, 3, 6 and
        // 9.
        EXPECT_EQ(layout.characters[i].sourceByte, 3 * i);
        EXPECT_EQ(layout.characters[i].sourceByteCount, 3u);
        EXPECT_EQ(layout.quads[i].character, static_cast<int>(i));
        EXPECT_GT(layout.quads[i].rect.width, 10.0f);
        if (i > 0) {
            EXPECT_GT(layout.quads[i].rect.x, layout.quads[i - 1].rect.x);
        }
    }
    // Glyphs sit inside their line box.
    const TextLine& line = layout.lines[0];
    for (const TextGlyphQuad& quad : layout.quads) {
        // One pixel of slack allows for glyph boxes rounded to whole pixels.
        EXPECT_GE(quad.rect.y, line.top - 1.0f);
        EXPECT_LE(quad.rect.bottom(), line.top + line.height + 1.0f);
    }
}

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
    TextSettings settings = Settings(0, 200);
    // Room for exactly two words, with one pixel to spare against rounding. The width of 0 set
    // above is only a placeholder.
    settings.boxWidthPixels = WidthOf("aaa bbb", settings) + 1.0f;
    const std::string text = "aaa bbb ccc";
    const TextLayout layout = Build(text, settings);
    ASSERT_EQ(layout.lines.size(), 2u);
    // The space at the break still belongs to the first line as a character, although the line's
    // width leaves it out.
    EXPECT_EQ(LineText(layout, text, 0), "aaa bbb ");
    EXPECT_EQ(LineText(layout, text, 1), "ccc");
    EXPECT_FLOAT_EQ(layout.lines[0].width, WidthOf("aaa bbb", settings)) << "the trailing space hangs";
    // The preferred width is what the text would need without wrapping, whatever the box.
    EXPECT_FLOAT_EQ(layout.preferredWidth, WidthOf(text, settings));

    settings.horizontalOverflow = HorizontalOverflow::Overflow;
    EXPECT_EQ(Build(text, settings).lines.size(), 1u);
}

TEST_F(TextLayoutTest, WordLongerThanTheBoxBreaksBetweenLetters) {
    TextSettings settings = Settings(0, 200);
    // There is no space to break at and the box holds about four letters, so ten letters need
    // about 4 + 4 + 2. The exact split depends on letter widths, hence the check for at least
    // three lines.
    settings.boxWidthPixels = WidthOf("abcd", settings) + 1.0f;
    const TextLayout layout = Build("abcdefghij", settings);
    ASSERT_GE(layout.lines.size(), 3u);
    for (const TextLine& line : layout.lines)
        EXPECT_LE(line.width, settings.boxWidthPixels);
    // All ten letters are still there, so breaking a word neither drops nor repeats one.
    EXPECT_EQ(layout.characters.size(), 10u);
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenCharactersButKeepsClosingPunctuationAttached) {
    TextSettings settings = Settings(0, 200);
    // With room for three characters, the eight are split 3 + 3 + 2.
    settings.boxWidthPixels = WidthOf("开始游", settings) + 1.0f;
    const std::string plain = "开始游戏开始游戏";
    const TextLayout layout = Build(plain, settings);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(LineText(layout, plain, 0), "开始游");
    EXPECT_EQ(LineText(layout, plain, 2), "游戏");

    // Four characters fit and the text has five. A break before the full stop would put it first
    // on line two, so the character ahead of it moves down as well.
    settings.boxWidthPixels = WidthOf("开始游戏", settings) + 1.0f;
    const std::string punctuated = "开始游戏。";
    const TextLayout kept = Build(punctuated, settings);
    ASSERT_EQ(kept.lines.size(), 2u);
    EXPECT_EQ(LineText(kept, punctuated, 1), "戏。") << "a full stop never starts a line";

    const std::string mixed = "开始 Go";
    // One pixel too narrow for the G, so the line has to break at the space.
    settings.boxWidthPixels = WidthOf("开始 G", settings) - 1.0f;
    const TextLayout spaced = Build(mixed, settings);
    ASSERT_EQ(spaced.lines.size(), 2u);
    EXPECT_EQ(LineText(spaced, mixed, 1), "Go") << "Latin words stay whole";
}

TEST_F(TextLayoutTest, LineFeedsStartLinesAndCountAsCharacters) {
    const std::string text = "ab\n\ncd\n";
    const TextLayout layout = Build(text, Settings(400, 400));
    ASSERT_EQ(layout.lines.size(), 4u);
    EXPECT_EQ(LineText(layout, text, 0), "ab\n");
    EXPECT_EQ(LineText(layout, text, 1), "\n");
    EXPECT_EQ(LineText(layout, text, 2), "cd\n");
    // The final line feed opens a fourth line that holds no characters.
    EXPECT_EQ(layout.lines[3].characterCount, 0);
    // The seven characters are four letters and three line feeds; a feed belongs to the line it
    // ends.
    EXPECT_EQ(layout.characters.size(), 7u);
    for (size_t i = 1; i < layout.lines.size(); ++i)
        EXPECT_FLOAT_EQ(layout.lines[i].top, layout.lines[i - 1].top + layout.lines[i - 1].height);
    EXPECT_FLOAT_EQ(layout.preferredHeight, 4 * layout.lines[0].height);
}

// The factors give the share of the free space that goes before the text: 0 puts it at the left or
// top, 0.5 in the middle, 1 at the right or bottom.
struct AlignCase {
    const char* label;
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    float xFactor;
    float yFactor;
};

class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignmentTest, LinesAndGlyphsMoveByTheFreeSpace) {
    const AlignCase& c = GetParam();
    TextSettings settings = Settings(300, 120);
    // Built before the alignment is changed, so it holds the glyph positions at the top left. The
    // offsets below are measured against it.
    const TextLayout reference = Build("Hi 你好", settings);
    settings.horizontalAlignment = c.horizontal;
    settings.verticalAlignment = c.vertical;
    const TextLayout layout = Build("Hi 你好", settings);
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    EXPECT_FLOAT_EQ(line.left, (300 - line.width) * c.xFactor);
    EXPECT_FLOAT_EQ(line.top, (120 - line.height) * c.yFactor);
    ASSERT_EQ(layout.quads.size(), reference.quads.size());
    for (size_t i = 0; i < layout.quads.size(); ++i) {
        // Glyphs may be rounded to whole pixels while the line's position is not, hence the
        // tolerance of one pixel.
        EXPECT_NEAR(layout.quads[i].rect.x - reference.quads[i].rect.x, line.left, 1.0f);
        EXPECT_NEAR(layout.quads[i].rect.y - reference.quads[i].rect.y, line.top, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, TextAlignmentTest,
    ::testing::Values(
        AlignCase{"TopLeft", HorizontalAlignment::Left, VerticalAlignment::Top, 0.0f, 0.0f},
        AlignCase{"MiddleCentre", HorizontalAlignment::Center, VerticalAlignment::Middle, 0.5f, 0.5f},
        AlignCase{"BottomRight", HorizontalAlignment::Right, VerticalAlignment::Bottom, 1.0f, 1.0f},
        AlignCase{"TopRight", HorizontalAlignment::Right, VerticalAlignment::Top, 1.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(TextLayoutTest, EachLineIsAlignedOnItsOwn) {
    TextSettings settings = Settings(300, 200);
    settings.horizontalAlignment = HorizontalAlignment::Center;
    const TextLayout layout = Build("a much longer line\nshort", settings);
    ASSERT_EQ(layout.lines.size(), 2u);
    // The longer line leaves less free space, so it starts further left. Both are centred on 150,
    // half the box width.
    EXPECT_LT(layout.lines[0].left, layout.lines[1].left);
    EXPECT_FLOAT_EQ(layout.lines[1].left + layout.lines[1].width / 2, 150.0f);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    const std::string text = "每日任务完成后可以领取金币奖励 Daily rewards";
    TextSettings settings = Settings(160, 60, 30);
    // With best fit on, the size comes from the search between the two limits below and not from
    // the 30 given above.
    settings.bestFit = true;
    settings.bestFitMinSizePixels = 6;
    settings.bestFitMaxSizePixels = 60;
    const TextLayout fitted = Build(text, settings);
    // The result must lie strictly between the limits. At either limit it could be a clamped
    // value, and the check one size up would prove nothing.
    ASSERT_GT(fitted.fontSizePixels, 6);
    ASSERT_LT(fitted.fontSizePixels, 60);
    EXPECT_LE(fitted.preferredHeight, 60.5f);

    TextSettings larger = settings;
    // Lays out the same text one pixel larger with the search off. The found size is the largest
    // only if this layout breaks the box in height or width; half a pixel is allowed for rounding.
    larger.bestFit = false;
    larger.fontSizePixels = fitted.fontSizePixels + 1;
    const TextLayout tooBig = Build(text, larger);
    float widest = 0.0f;
    for (const TextLine& line : tooBig.lines)
        widest = std::max(widest, line.width);
    EXPECT_TRUE(tooBig.preferredHeight > 60.5f || widest > 160.5f) << "one pixel more would not fit";

    const TextLayout shortText = Build("OK", settings);
    EXPECT_GT(shortText.fontSizePixels, fitted.fontSizePixels) << "less text fits at a larger size";
    EXPECT_LE(shortText.preferredHeight, 60.5f);

    // No size fits a height of 2, so the search ends at the minimum instead of failing or going
    // lower.
    settings.boxHeightPixels = 2;
    EXPECT_EQ(Build(text, settings).fontSizePixels, 6) << "nothing fits: the smallest size";
}

TEST_F(TextLayoutTest, TruncateDropsLinesBelowTheBox) {
    TextSettings settings = Settings(400, 0);
    const float lineHeight = Build("x", settings).lines[0].height;
    // Two lines fit and the third would stick out by half its height, so it is dropped.
    settings.boxHeightPixels = lineHeight * 2.5f;
    settings.verticalOverflow = VerticalOverflow::Truncate;
    const TextLayout layout = Build("one\ntwo\nthree", settings);
    EXPECT_EQ(layout.lines.size(), 2u);
    // The preferred height still counts the dropped line, so a caller can learn how much room the
    // whole text needs.
    EXPECT_FLOAT_EQ(layout.preferredHeight, 3 * lineHeight);
    // "one" and "two" with their line feeds fill bytes 0 to 7, so a character from byte 8 on would
    // belong to the dropped line.
    for (const TextCharacter& character : layout.characters)
        EXPECT_LT(character.sourceByte, 8u);

    settings.verticalOverflow = VerticalOverflow::Overflow;
    EXPECT_EQ(Build("one\ntwo\nthree", settings).lines.size(), 3u);
}

TEST_F(TextLayoutTest, LineSpacingScalesTheLinePitch) {
    TextSettings settings = Settings(400, 400);
    const TextLayout single = Build("a\nb", settings);
    settings.lineSpacing = 2.0f;
    const TextLayout doubled = Build("a\nb", settings);
    // The pitch is measured from one line's top to the next, so the comparison does not depend on
    // where the first line starts.
    EXPECT_FLOAT_EQ(doubled.lines[1].top - doubled.lines[0].top,
                    2.0f * (single.lines[1].top - single.lines[0].top));
}

TEST_F(TextLayoutTest, LinkBoxesCoverTheLinkedWordsAndHitTestsFindThem) {
    const std::string text = "Read <link=\"terms\">the terms</link> first";
    const TextLayout layout = Build(text, Settings(600, 100));
    ASSERT_EQ(layout.links.size(), 1u);
    const TextLink& link = layout.links[0];
    EXPECT_EQ(link.id, "terms");
    ASSERT_EQ(link.rects.size(), 1u);

    // The search finds byte 19, after "Read " and the 14 characters of the tag. The linked words
    // are 9 bytes long, so they end before byte 28.
    const size_t linkStart = text.find("the terms");
    const auto isLinked = [&](const TextCharacter& c) {
        return c.sourceByte >= linkStart && c.sourceByte < linkStart + 9;
    };
    for (const TextCharacter& character : layout.characters) {
        // A character stores its link as an index into layout.links, or -1 outside any link.
        EXPECT_EQ(character.link, isLinked(character) ? 0 : -1) << "byte " << character.sourceByte;
        const bool inside = link.rects[0].Contains(Centre(character.rect));
        EXPECT_EQ(inside, isLinked(character)) << "byte " << character.sourceByte;
    }
    // The result points into layout.links, so it is good only as long as the layout exists.
    EXPECT_EQ(layout.LinkAt(Centre(link.rects[0])), &link);
    EXPECT_EQ(layout.LinkAt(Centre(layout.characters[0].rect)), nullptr);

    // "Read " makes up characters 0 to 4, so character 5 is the first linked one although its
    // source byte is 19. Tags take up bytes but no characters.
    const int hit = layout.CharacterIndexAt(Centre(layout.characters[5].rect));
    EXPECT_EQ(layout.characters[static_cast<size_t>(hit)].sourceByte, linkStart) << "the 't' of the link";
    // A point outside the text gives the nearest character, not -1.
    EXPECT_EQ(layout.CharacterIndexAt({-50.0f, 5.0f}), 0) << "left of the text: the first character";
}

TEST_F(TextLayoutTest, LinkWrappedOverTwoLinesHasABoxOnEach) {
    TextSettings settings = Settings(0, 200);
    // The first line has room up to "the", so "shop" wraps and the first link is cut in two.
    settings.boxWidthPixels = WidthOf("go to the", settings) + 1.0f;
    const TextLayout layout = Build("go to <link=shop>the shop</link> now <link=shop>here</link>", settings);
    ASSERT_EQ(layout.links.size(), 1u) << "links with one id share one entry";
    // Two boxes come from the wrapped link and at least one from the second link with the same id.
    ASSERT_GE(layout.links[0].rects.size(), 3u);
    EXPECT_LT(layout.links[0].rects[0].y, layout.links[0].rects[1].y);
}

TEST_F(TextLayoutTest, ColourSizeAndBoldTagsReachTheQuads) {
    TextSettings settings = Settings(600, 200, 20);
    settings.color = {1.0f, 1.0f, 1.0f, 1.0f};
    const TextLayout layout = Build("<color=#FF0000>开</color>开<size=40>开</size>", settings);
    ASSERT_EQ(layout.quads.size(), 3u);
    // A colour of six digits is fully opaque.
    EXPECT_EQ(layout.quads[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(layout.quads[1].color, settings.color);
    // Size 40 should be twice as tall as 20; asking for only 1.5 times leaves room for rounding.
    EXPECT_GT(layout.quads[2].rect.height, 1.5f * layout.quads[1].rect.height);
    // The opening tag takes 15 bytes, the first character 3 and the closing tag 8, which makes 26.
    EXPECT_EQ(layout.characters[1].sourceByte, 26u) << "byte offsets point into the marked-up string";

    const TextLayout withoutBold = Build("<b>开</b>开", settings);
    // Equal texture coordinates mean that both quads draw the same atlas glyph. Once a bold face
    // is set, the tagged character has a glyph of its own.
    EXPECT_EQ(withoutBold.quads[0].uv, withoutBold.quads[1].uv) << "no bold face: <b> changes nothing";
    settings.boldFont = FontLibrary::Default(true);
    const TextLayout withBold = Build("<b>开</b>开", settings);
    EXPECT_NE(withBold.quads[0].uv, withBold.quads[1].uv);
}

TEST_F(TextLayoutTest, MalformedMarkupIsDrawnAsText) {
    const std::string text = "<b>a</color><size=x>";
    const TextLayout layout = Build(text, Settings(600, 100));
    // Only <b> is valid here. The closing tag does not match it and the size is not a number, so
    // both are laid out as ordinary characters.
    EXPECT_EQ(LineText(layout, text, 0), "a</color><size=x>");
}

TEST_F(TextLayoutTest, EmptyTextAndMissingFontGiveEmptyLayouts) {
    const TextLayout empty = Build("", Settings(100, 100));
    EXPECT_TRUE(empty.lines.empty());
    // With no characters there is no nearest one, so the index is -1 and callers must check for it
    // before using it.
    EXPECT_EQ(empty.CharacterIndexAt({0.0f, 0.0f}), -1);

    TextSettings noFont = Settings(100, 100);
    noFont.font = nullptr;
    // The capture must exist before Build runs, since the error is logged during the layout.
    ScopedLogCapture log;
    const TextLayout missing = Build("hello", noFont);
    EXPECT_TRUE(missing.quads.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no font"));
}

} // namespace
