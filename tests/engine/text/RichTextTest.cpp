/*
 * Checks how ParseRichText splits marked-up text into plain text, styled spans and link ids.
 * Recognised tags are removed, while unknown, malformed or mismatched ones stay in the text as
 * written. The source offsets tie each remaining byte to its place in the input, and the spans
 * cover the plain text without gaps.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct MarkupCase {
    // The label becomes part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* label;
    const char* source;
    const char* plain;
};

class RichTextPlainTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextPlainTest, KnownTagsVanishAndEverythingElseStaysAsWritten) {
    const MarkupCase& c = GetParam();
    const StyledText styled = ParseRichText(c.source, {});
    EXPECT_EQ(styled.plain, c.plain);
    // This has to be an ASSERT, because the loop below indexes the offsets by plain byte. In the
    // Nested case the 'o' is plain byte 0 and source byte 18, after tags of 15 and 3 characters.
    ASSERT_EQ(styled.sourceOffsets.size(), styled.plain.size());
    // Every plain byte maps back onto the same byte of the source.
    for (size_t i = 0; i < styled.plain.size(); ++i)
        EXPECT_EQ(std::string_view(c.source)[styled.sourceOffsets[i]], styled.plain[i]);
    // Each span must start where the one before it ended, and the last must end with the text, so
    // no byte is left without a style or given two.
    size_t covered = 0;
    for (const StyledText::Span& span : styled.spans) {
        EXPECT_EQ(span.start, covered);
        covered = span.end;
    }
    EXPECT_EQ(covered, styled.plain.size());
}

// In MismatchedClose, </color> does not fit the open <b>, so it stays as text and the later </b>
// still closes the bold. In BracketInside, the first "<b" is text and the "<b>" after it is a tag;
// what remains is "<b" and ">x".
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextPlainTest,
    ::testing::Values(
        MarkupCase{"Plain", "just text", "just text"},
        MarkupCase{"AllTags", "<b>B</b><color=#FF0000>R</color><size=30>S</size><link=\"x\">L</link>",
                   "BRSL"},
        MarkupCase{"Nested", "<color=#00FF00><b>ok</b></color>", "ok"},
        MarkupCase{"UnquotedLink", "<link=shop>go</link>", "go"},
        MarkupCase{"UnclosedRunsToTheEnd", "<b>bold to the end", "bold to the end"},
        MarkupCase{"UnknownTag", "<i>x</i>", "<i>x</i>"},
        MarkupCase{"ColourByName", "<color=red>x", "<color=red>x"},
        MarkupCase{"ShortHex", "<color=#F00>x", "<color=#F00>x"},
        MarkupCase{"BadSize", "<size=abc>x<size=0>y<size=-4>z", "<size=abc>x<size=0>y<size=-4>z"},
        MarkupCase{"EmptyLink", "<link=>x</link>", "<link=>x</link>"},
        MarkupCase{"StrayClose", "a</b>c", "a</b>c"},
        MarkupCase{"MismatchedClose", "<b>a</color>b</b>", "a</color>b"},
        MarkupCase{"NoClosingBracket", "a <b and more", "a <b and more"},
        MarkupCase{"BracketInside", "<b<b>>x", "<b>x"},
        MarkupCase{"LoneBrackets", "1 < 2 > 0 <>", "1 < 2 > 0 <>"},
        MarkupCase{"Chinese", "<color=#FFCC00>金币</color>不足", "金币不足"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RichTextTest, StylesFollowTheTags) {
    TextSpanStyle base;
    base.color = {1.0f, 1.0f, 1.0f, 1.0f};
    const StyledText styled = ParseRichText("a<color=#FF000080>b<b>c</b></color><size=40>d</size>", base);
    // The four spans are a, b, c and d, one for each change of style.
    ASSERT_EQ(styled.spans.size(), 4u);
    EXPECT_EQ(styled.spans[0].style, base);
    EXPECT_FLOAT_EQ(styled.spans[1].style.color.r, 1.0f);
    EXPECT_FLOAT_EQ(styled.spans[1].style.color.g, 0.0f);
    // The optional last two hex digits are the alpha: 80 is 128 of 255, about 0.5.
    EXPECT_NEAR(styled.spans[1].style.color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_FALSE(styled.spans[1].style.bold);
    EXPECT_TRUE(styled.spans[2].style.bold);
    // A nested tag changes only its own property, so the bold text keeps the colour around it.
    EXPECT_EQ(styled.spans[2].style.color, styled.spans[1].style.color);
    EXPECT_EQ(styled.spans[3].style.sizePixels, 40);
    EXPECT_EQ(styled.spans[3].style.color, base.color) << "closing tags restore what came before";
}

TEST(RichTextTest, EachLinkTagGetsItsIdAndRichTextOffKeepsTags) {
    const StyledText styled = ParseRichText("<link=\"a\">x</link> <link=b>y</link>", {});
    EXPECT_EQ(styled.linkIds, (std::vector<std::string>{"a", "b"}));
    // A span stores its link as an index into linkIds, in the order in which the tags appear.
    EXPECT_EQ(styled.spans.front().style.link, 0);
    EXPECT_EQ(styled.spans.back().style.link, 1);

    // With the last argument false, tags are not parsed at all, even valid ones.
    const StyledText raw = ParseRichText("<b>x</b>", {}, false);
    EXPECT_EQ(raw.plain, "<b>x</b>");
}

} // namespace
