/*
 * Lays marked-up text out in a box in three stages: ParseRichText strips the markup, Arranger
 * shapes and breaks paragraphs into lines at one size, and Placer turns those lines into
 * characters, glyph quads and link boxes. Arranging does not touch the atlas, so best fit can try
 * several sizes and only the chosen one rasterises glyphs. Clusters are the unit of line breaking
 * and of visual order, and are divided into characters only when placed. The finished layout then
 * answers hit tests from its own rectangles.
 */
#include "engine/text/TextLayout.h"

#include "engine/core/Log.h"
#include "engine/text/LineBreakRules.h"
#include "engine/text/RichText.h"
#include "engine/text/TextShaper.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

namespace Engine {
namespace {

// Rounding in shaped advances must not push a line that fits onto two.
constexpr float kFitSlackPixels = 0.5f;

// A half-open range of clusters within one paragraph. Both ends are equal for the line of an empty
// paragraph.
struct ArrangedLine {
    size_t paragraph = 0;
    size_t firstCluster = 0;
    size_t endCluster = 0;
    float width = 0.0f; // trailing spaces left out
    float ascent = 0.0f;
    float descent = 0.0f;
    float height = 0.0f; // line spacing included
    bool endsParagraph = false;
};

// Shaped paragraphs broken into lines at one font size, before anything is placed.
struct Arrangement {
    int sizePixels = 0;
    std::vector<ShapedParagraph> paragraphs;
    std::vector<ArrangedLine> lines;
    float textHeight = 0.0f;
    float widestLine = 0.0f;
    // The widest paragraph measured as a single line, whatever the wrapping did.
    float unwrappedWidth = 0.0f;
};

// A span's own size is scaled with the layout: with a base of 20 and a trial size of 10, a span of
// 30 becomes 15. This keeps proportions while best fit searches. Bold falls back to the regular
// face when no bold one is set.
const Font& FontAt(const TextSettings& settings, const TextSpanStyle& style, int sizePixels) {
    const auto& face = style.bold && settings.boldFont ? settings.boldFont : settings.font;
    const int base = std::max(settings.fontSizePixels, 1);
    const int size =
        style.sizePixels > 0
            ? static_cast<int>(std::lround(static_cast<double>(style.sizePixels) * sizePixels / base))
            : sizePixels;
    return face->AtSize(size);
}

char32_t FirstCodePoint(const std::string& plain, const ShapedCluster& cluster) {
    size_t at = cluster.start;
    return Utf8::Decode(plain, at);
}

// Decodes forward to the end of the cluster, since Decode steps from one character to the next; an
// empty range gives 0.
char32_t LastCodePoint(const std::string& plain, const ShapedCluster& cluster) {
    char32_t last = 0;
    for (size_t at = cluster.start; at < cluster.end;)
        last = Utf8::Decode(plain, at);
    return last;
}

// Good for one Run, which moves the result out. spaces_ and breakBefore_ describe only the
// paragraph being broken and are refilled for the next.
class Arranger {
public:
    Arranger(const StyledText& text, const TextSettings& settings, int sizePixels)
        : text_(text), settings_(settings), sizePixels_(sizePixels) {}

    Arrangement Run() {
        arrangement_.sizePixels = sizePixels_;
        // Empty text has no lines at all, whereas a lone line feed gives two empty ones.
        if (text_.plain.empty()) return std::move(arrangement_);
        const FontForStyle fontFor = [this](const TextSpanStyle& style) -> const Font& {
            return FontAt(settings_, style, sizePixels_);
        };
        // The loop ends on a missing feed rather than on the end of the text, so "ab" followed by
        // a line feed still gets its empty second paragraph.
        for (size_t start = 0;;) {
            const size_t feed = text_.plain.find('\n', start);
            const size_t end = feed == std::string::npos ? text_.plain.size() : feed;
            arrangement_.paragraphs.push_back(ShapeParagraph(text_, start, end, fontFor));
            BreakParagraph(arrangement_.paragraphs.size() - 1);
            if (feed == std::string::npos) break;
            start = feed + 1;
        }
        for (const ArrangedLine& line : arrangement_.lines) {
            arrangement_.textHeight += line.height;
            arrangement_.widestLine = std::max(arrangement_.widestLine, line.width);
        }
        return std::move(arrangement_);
    }

private:
    void BreakParagraph(size_t paragraphIndex) {
        const ShapedParagraph& paragraph = arrangement_.paragraphs[paragraphIndex];
        const std::vector<ShapedCluster>& clusters = paragraph.clusters;
        const size_t count = clusters.size();
        spaces_.assign(count, false);
        breakBefore_.assign(count, false);
        char32_t previousLast = 0;
        for (size_t i = 0; i < count; ++i) {
            const char32_t first = FirstCodePoint(text_.plain, clusters[i]);
            spaces_[i] = LineBreakRules::IsBreakingSpace(first);
            // The rule looks at the characters that meet at the boundary: the last of the previous
            // cluster and the first of this one. A line therefore never breaks inside a cluster.
            breakBefore_[i] = i > 0 && LineBreakRules::CanBreakBetween(previousLast, first);
            previousLast = LastCodePoint(text_.plain, clusters[i]);
        }
        arrangement_.unwrappedWidth =
            std::max(arrangement_.unwrappedWidth, VisibleWidth(paragraph, 0, count));
        // An empty paragraph still gets a line, so blank lines take up height.
        if (count == 0) {
            AddLine(paragraphIndex, 0, 0);
            return;
        }

        // A box width of zero or less turns wrapping off instead of putting every cluster on its
        // own line.
        const bool wrap =
            settings_.horizontalOverflow == HorizontalOverflow::Wrap && settings_.boxWidthPixels > 0.0f;
        const float maxWidth = settings_.boxWidthPixels + kFitSlackPixels;
        // With clusters 10 wide, "aa bb" in a box of 35 reaches 30 after the space; the first "b"
        // would make 40, over 35.5, so the line ends before it. That line's visible width is 20,
        // and the next starts at "b".
        for (size_t lineStart = 0; lineStart < count;) {
            size_t lineEnd = count;
            size_t lastBreak = 0; // 0: none yet, since a line never breaks before its first cluster
            float width = 0.0f;
            for (size_t i = lineStart; i < count; ++i) {
                if (i > lineStart && breakBefore_[i]) lastBreak = i;
                const float next = width + clusters[i].advancePixels;
                // Spaces hang past the edge; anything else that does not fit starts a new line,
                // at the last break opportunity or, in a word longer than the line, right here.
                if (wrap && i > lineStart && !spaces_[i] && next > maxWidth) {
                    // The test needs i past lineStart, so a line holds at least one cluster even
                    // when that is wider than the box, and the outer loop moves on.
                    lineEnd = lastBreak > lineStart ? lastBreak : i;
                    break;
                }
                width = next;
            }
            AddLine(paragraphIndex, lineStart, lineEnd);
            lineStart = lineEnd;
        }
    }

    // Leaves trailing spaces out so that they do not shift centred or right-aligned text. A line
    // of spaces alone has width 0.
    float VisibleWidth(const ShapedParagraph& paragraph, size_t first, size_t end) const {
        while (end > first && spaces_[end - 1])
            --end;
        float width = 0.0f;
        for (size_t i = first; i < end; ++i)
            width += paragraph.clusters[i].advancePixels;
        return width;
    }

    void AddLine(size_t paragraphIndex, size_t first, size_t end) {
        const ShapedParagraph& paragraph = arrangement_.paragraphs[paragraphIndex];
        ArrangedLine line;
        line.paragraph = paragraphIndex;
        line.firstCluster = first;
        line.endCluster = end;
        line.width = VisibleWidth(paragraph, first, end);
        line.endsParagraph = end == paragraph.clusters.size();
        float lineHeight = 0.0f;
        // The three maxima are independent: on a line of mixed sizes they may come from different
        // fonts.
        auto measure = [&](const Font& font) {
            line.ascent = std::max(line.ascent, font.ascenderPixels());
            line.descent = std::max(line.descent, font.descenderPixels());
            lineHeight = std::max(lineHeight, font.lineHeightPixels());
        };
        for (size_t i = first; i < end; ++i)
            measure(*paragraph.clusters[i].font);
        // With no cluster to measure, the regular font at the layout's size gives the height.
        if (first == end) measure(settings_.font->AtSize(sizePixels_));
        // Spacing changes only the height; ascent and descent stay as measured, and PlaceLine
        // shares out the difference.
        line.height = lineHeight * settings_.lineSpacing;
        arrangement_.lines.push_back(line);
    }

    const StyledText& text_;
    const TextSettings& settings_;
    int sizePixels_;
    Arrangement arrangement_;
    std::vector<bool> spaces_;
    std::vector<bool> breakBefore_;
};

// Width is checked even for wrapped text, since a single cluster can be wider than the box.
bool Fits(const Arrangement& arrangement, const TextSettings& settings) {
    return arrangement.textHeight <= settings.boxHeightPixels + kFitSlackPixels &&
           arrangement.widestLine <= settings.boxWidthPixels + kFitSlackPixels;
}

// Binary search for the largest size that fits, on the assumption that a size above one that fails
// fails too. From 10 to 40 it tries 25; if that fits it tries 33, and if that does not, 29.
Arrangement ArrangeBestFit(const StyledText& text, const TextSettings& settings) {
    int low = std::clamp(settings.bestFitMinSizePixels, 1, FontFace::kMaxPixelSize);
    // A maximum below the minimum is raised to it, as clamp needs ordered bounds and the loop then
    // tries at least one size.
    int high = std::clamp(settings.bestFitMaxSizePixels, low, FontFace::kMaxPixelSize);
    const int smallest = low;
    std::optional<Arrangement> best;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        Arrangement trial = Arranger(text, settings, middle).Run();
        if (Fits(trial, settings)) {
            best = std::move(trial);
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // When nothing fits, the smallest size is used anyway and the text overflows.
    return best ? std::move(*best) : Arranger(text, settings, smallest).Run();
}

// The share of the leftover space that goes before the text.
float AlignmentFactor(HorizontalAlignment alignment) {
    return alignment == HorizontalAlignment::Left     ? 0.0f
           : alignment == HorizontalAlignment::Center ? 0.5f
                                                      : 1.0f;
}

float AlignmentFactor(VerticalAlignment alignment) {
    return alignment == VerticalAlignment::Top ? 0.0f : alignment == VerticalAlignment::Middle ? 0.5f : 1.0f;
}

// Turns an arrangement into positioned characters, quads and link boxes.
class Placer {
public:
    Placer(const StyledText& text, const TextSettings& settings, const Arrangement& arrangement,
           GlyphAtlas& atlas)
        : text_(text), settings_(settings), arrangement_(arrangement), atlas_(atlas) {}

    // Decides which lines are shown, then places them from the top down. The preferred sizes are
    // taken from the whole arrangement, so they also count lines that truncation drops.
    TextLayout Run() {
        out_.fontSizePixels = arrangement_.sizePixels;
        out_.preferredWidth = arrangement_.unwrappedWidth;
        out_.preferredHeight = arrangement_.textHeight;

        size_t visible = arrangement_.lines.size();
        float visibleHeight = arrangement_.textHeight;
        if (settings_.verticalOverflow == VerticalOverflow::Truncate) {
            visibleHeight = 0.0f;
            visible = 0;
            for (const ArrangedLine& line : arrangement_.lines) {
                // Lines are dropped whole, and everything after the first that does not fit goes
                // too. A box lower than its first line shows nothing.
                if (visibleHeight + line.height > settings_.boxHeightPixels + kFitSlackPixels) break;
                visibleHeight += line.height;
                ++visible;
            }
        }
        // The leftover is negative when text overflows: 140 pixels centred in a box of 100 start
        // at -20 and stick out equally at both ends.
        float top =
            (settings_.boxHeightPixels - visibleHeight) * AlignmentFactor(settings_.verticalAlignment);
        for (size_t i = 0; i < visible; ++i) {
            PlaceLine(arrangement_.lines[i], top);
            top += arrangement_.lines[i].height;
        }
        return std::move(out_);
    }

private:
    void PlaceLine(const ArrangedLine& arranged, float top) {
        const ShapedParagraph& paragraph = arrangement_.paragraphs[arranged.paragraph];
        TextLine line;
        line.top = top;
        line.height = arranged.height;
        // Height beyond ascent and descent is split evenly above and below. With height 30, ascent
        // 16 and descent 4, the spare 10 puts the baseline 5 + 16 = 21 under the top.
        line.baseline = top + arranged.ascent + (arranged.height - arranged.ascent - arranged.descent) * 0.5f;
        line.width = arranged.width;
        line.left =
            (settings_.boxWidthPixels - arranged.width) * AlignmentFactor(settings_.horizontalAlignment);
        line.firstCharacter = static_cast<int>(out_.characters.size());
        const int lineIndex = static_cast<int>(out_.lines.size());

        // Visual order: reading order, with each right-to-left run turned around.
        std::vector<size_t> order(arranged.endCluster - arranged.firstCluster);
        std::iota(order.begin(), order.end(), arranged.firstCluster);
        // A left-to-right cluster forms a group of one, which reversing leaves alone. Clusters 0
        // to 3 with 1 to 3 in one right-to-left run become 0, 3, 2, 1.
        for (size_t i = 0; i < order.size();) {
            size_t j = i + 1;
            const ShapedCluster& first = paragraph.clusters[order[i]];
            while (j < order.size() && first.rightToLeft && paragraph.clusters[order[j]].run == first.run)
                ++j;
            std::reverse(order.begin() + static_cast<ptrdiff_t>(i),
                         order.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
        // Indexed by cluster number within the paragraph, not by place on the line, so it can be
        // filled in visual order and read in reading order.
        std::vector<float> clusterX(paragraph.clusters.size());
        float pen = line.left;
        for (size_t index : order) {
            clusterX[index] = pen;
            pen += paragraph.clusters[index].advancePixels;
        }

        std::vector<int> clusterCharacter(paragraph.clusters.size());
        // Characters are stored in reading order although their positions came from visual order.
        // The first character of each cluster is noted so that its quads can point back to it.
        for (size_t index = arranged.firstCluster; index < arranged.endCluster; ++index) {
            clusterCharacter[index] = static_cast<int>(out_.characters.size());
            AddCharacters(paragraph.clusters[index], clusterX[index], line, lineIndex);
        }
        // The line feed gets a zero-width character after the line's last cluster, so it can be
        // mapped back to the source. Lines ended by wrapping have none, and neither has the last
        // paragraph, which ends with the text.
        if (arranged.endsParagraph && paragraph.end < text_.plain.size()) {
            TextCharacter feed;
            feed.sourceByte = text_.sourceOffsets[paragraph.end];
            feed.sourceByteCount = 1;
            feed.line = lineIndex;
            feed.rect = {pen, line.top, 0.0f, line.height};
            out_.characters.push_back(feed);
        }
        for (size_t index : order)
            AddQuads(paragraph, paragraph.clusters[index], clusterX[index], line.baseline,
                     clusterCharacter[index]);
        line.characterCount = static_cast<int>(out_.characters.size()) - line.firstCharacter;
        out_.lines.push_back(line);
    }

    // Splits a cluster's advance evenly among its characters, as a ligature gives no finer
    // positions. Three characters in 18 pixels get 6 each, and in a right-to-left cluster the
    // first takes the rightmost slot.
    void AddCharacters(const ShapedCluster& cluster, float x, const TextLine& line, int lineIndex) {
        int count = 0;
        for (size_t at = cluster.start; at < cluster.end; ++count)
            Utf8::Decode(text_.plain, at);
        const float share = cluster.advancePixels / static_cast<float>(std::max(count, 1));
        const int link = LinkRegion(cluster.style.link);
        int k = 0;
        for (size_t at = cluster.start; at < cluster.end; ++k) {
            const size_t begin = at;
            Utf8::Decode(text_.plain, at);
            TextCharacter character;
            // Offsets point into the marked-up source, so a hit on a character leads back to what
            // was typed, tags included.
            character.sourceByte = text_.sourceOffsets[begin];
            character.sourceByteCount = static_cast<uint32_t>(at - begin);
            character.line = lineIndex;
            character.link = link;
            const float slot =
                cluster.rightToLeft ? static_cast<float>(count - 1 - k) : static_cast<float>(k);
            character.rect = {x + share * slot, line.top, share, line.height};
            // Must come before the push, because AddToLink looks at the last stored character to
            // see whether the link carries on.
            if (link >= 0) AddToLink(link, character.rect, lineIndex);
            out_.characters.push_back(character);
        }
    }

    void AddQuads(const ShapedParagraph& paragraph, const ShapedCluster& cluster, float x, float baseline,
                  int character) {
        for (size_t n = 0; n < cluster.glyphCount; ++n) {
            // Glyphs of a right-to-left cluster are taken last to first, while the pen still moves
            // rightwards.
            const size_t offset = cluster.rightToLeft ? cluster.glyphCount - 1 - n : n;
            const ShapedGlyph& shaped = paragraph.glyphs[cluster.firstGlyph + offset];
            const AtlasGlyph& glyph = atlas_.Get(*cluster.font, shaped.glyphIndex);
            // Glyphs without pixels make no quad but still move the pen below.
            if (glyph.HasPixels()) {
                TextGlyphQuad quad;
                // Y grows downwards, so upward offsets and the top bearing are subtracted. Quads
                // are rounded to whole pixels to line up with the bitmap's own, while the pen
                // keeps its fraction so that errors do not add up along the line.
                quad.rect = {std::round(x + shaped.offsetXPixels + static_cast<float>(glyph.bearingX)),
                             std::round(baseline - shaped.offsetYPixels - static_cast<float>(glyph.bearingY)),
                             static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
                quad.uv = {glyph.u0, glyph.v0, glyph.u1, glyph.v1};
                quad.atlasPage = glyph.page;
                quad.color = cluster.style.color;
                quad.character = character;
                out_.quads.push_back(quad);
            }
            x += shaped.advancePixels;
        }
    }

    // The region of the link's id, made on first use; -1 outside links.
    int LinkRegion(int linkIndex) {
        if (linkIndex < 0 || linkIndex >= static_cast<int>(text_.linkIds.size())) return -1;
        const std::string& id = text_.linkIds[static_cast<size_t>(linkIndex)];
        // Regions are keyed by id, not by tag, so two links with the same id share one region with
        // several boxes.
        auto [found, added] = regionById_.try_emplace(id, static_cast<int>(out_.links.size()));
        if (added) out_.links.push_back({id, {}});
        return found->second;
    }

    // Grows the link's box on this line, or starts a new one.
    void AddToLink(int region, const TextRect& rect, int lineIndex) {
        TextLink& link = out_.links[static_cast<size_t>(region)];
        // The previous character must also be in the region; otherwise text between two links with
        // the same id on one line would be covered by a single box.
        const bool continues = lastLinkRegion_ == region && lastLinkLine_ == lineIndex &&
                               !out_.characters.empty() && out_.characters.back().link == region;
        if (continues) {
            TextRect& box = link.rects.back();
            // Both edges are compared because right-to-left characters extend the box to the left.
            const float left = std::min(box.x, rect.x);
            const float right = std::max(box.right(), rect.right());
            box.x = left;
            box.width = right - left;
        } else {
            link.rects.push_back(rect);
        }
        lastLinkRegion_ = region;
        lastLinkLine_ = lineIndex;
    }

    const StyledText& text_;
    const TextSettings& settings_;
    const Arrangement& arrangement_;
    GlyphAtlas& atlas_;
    TextLayout out_;
    std::map<std::string, int> regionById_;
    int lastLinkRegion_ = -1;
    int lastLinkLine_ = -1;
};

} // namespace

// Without a font the result is an empty layout after an error. The parsed text and the arrangement
// are locals that outlive Placer, which only refers to them.
TextLayout TextLayout::Build(std::string_view text, const TextSettings& settings, GlyphAtlas& atlas) {
    if (!settings.font) {
        Log::Error("text: no font to lay out \"" + std::string(text.substr(0, 40)) + "\"");
        return {};
    }
    TextSpanStyle base;
    base.color = settings.color;
    const StyledText styled = ParseRichText(text, base, settings.richText);
    // Best fit overrides the font size as the layout's size, yet FontAt still uses it as the base
    // for scaling spans.
    const Arrangement arrangement =
        settings.bestFit
            ? ArrangeBestFit(styled, settings)
            : Arranger(styled, settings, std::clamp(settings.fontSizePixels, 1, FontFace::kMaxPixelSize))
                  .Run();
    return Placer(styled, settings, arrangement, atlas).Run();
}

// Chooses a line by height alone, then the character nearest in x. Points above the text go to the
// first line and points below to the last; -1 means there are no lines or the chosen one has no
// characters.
int TextLayout::CharacterIndexAt(glm::vec2 point) const {
    if (lines.empty()) return -1;
    const auto below = std::find_if(lines.begin(), lines.end(),
                                    [&](const TextLine& line) { return point.y < line.top + line.height; });
    const TextLine& line = below == lines.end() ? lines.back() : *below;
    int nearest = -1;
    float nearestDistance = 0.0f;
    for (int i = line.firstCharacter; i < line.firstCharacter + line.characterCount; ++i) {
        const TextRect& rect = characters[static_cast<size_t>(i)].rect;
        const float distance = point.x < rect.x          ? rect.x - point.x
                               : point.x >= rect.right() ? point.x - rect.right()
                                                         : 0.0f;
        // The strict comparison leaves ties with the earlier character in reading order.
        if (nearest < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Unlike CharacterIndexAt this needs a real hit in one of the boxes. The pointer refers into
// links, so it lasts only as long as that vector is unchanged.
const TextLink* TextLayout::LinkAt(glm::vec2 point) const {
    for (const TextLink& link : links)
        for (const TextRect& rect : link.rects)
            if (rect.Contains(point)) return &link;
    return nullptr;
}

} // namespace Engine
