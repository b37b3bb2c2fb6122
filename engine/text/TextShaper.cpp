/*
 * Turns a byte range of styled text into glyphs grouped in clusters. ShapeParagraph clips the
 * style spans to the range, ScriptRunEnd cuts what is left where the script changes, and AppendRun
 * has HarfBuzz shape each piece and appends the result to one ShapedParagraph. The runs share a
 * single HarfBuzz buffer, so it must be cleared before each is added. Offsets stay bytes of the
 * whole plain text throughout.
 */
#include "engine/text/TextShaper.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <hb.h>
#include <memory>

namespace Engine {
namespace {

using BufferPtr = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

bool IsWeakScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Where the next run of one script starts, at or before end. Neutral characters (spaces,
// digits, punctuation) stay with the script before them.
size_t ScriptRunEnd(std::string_view plain, size_t start, size_t end) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t runScript = HB_SCRIPT_INVALID;
    for (size_t at = start; at < end;) {
        const size_t here = at;
        const hb_script_t script = hb_unicode_script(unicode, Utf8::Decode(plain, at));
        // Weak characters neither open nor close a run, so leading ones join the first real script
        // after them: "12 abc" is a single Latin run.
        if (IsWeakScript(script)) continue;
        if (runScript == HB_SCRIPT_INVALID)
            runScript = script;
        else if (script != runScript)
            return here;
    }
    return end;
}

void AppendRun(const StyledText& text, size_t start, size_t end, const TextSpanStyle& style, const Font& font,
               int run, hb_buffer_t* buffer, ShapedParagraph& out) {
    hb_buffer_clear_contents(buffer);
    // The whole text is passed with the run marked out by offset and length. HarfBuzz can then use
    // the neighbouring characters as context, as Arabic joining needs, and its cluster values are
    // byte offsets into the full text.
    hb_buffer_add_utf8(buffer, text.plain.data(), static_cast<int>(text.plain.size()),
                       static_cast<unsigned>(start), static_cast<int>(end - start));
    // Fills in only properties that are unset; clearing the buffer has unset those of the previous
    // run.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font.hbFont(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const bool rightToLeft = HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer));
    const size_t firstCluster = out.clusters.size();
    for (unsigned i = 0; i < count; ++i) {
        // HarfBuzz lays right-to-left runs out in visual order; keep everything in reading order.
        const unsigned index = rightToLeft ? count - 1 - i : i;
        const hb_glyph_info_t& info = infos[index];
        const hb_glyph_position_t& position = positions[index];
        // Glyphs with the same cluster value are adjacent, so comparing with the last cluster is
        // enough. The size test comes first because back() needs a non-empty vector.
        if (out.clusters.size() == firstCluster || out.clusters.back().start != info.cluster) {
            ShapedCluster cluster;
            cluster.start = info.cluster;
            cluster.firstGlyph = out.glyphs.size();
            cluster.rightToLeft = rightToLeft;
            cluster.run = run;
            // Only the address is kept, so the font fontFor returns must outlive the paragraph.
            cluster.font = &font;
            cluster.style = style;
            out.clusters.push_back(cluster);
        }
        ShapedGlyph glyph;
        glyph.glyphIndex = info.codepoint;
        // Positions are read as 64ths of a pixel: an advance of 640 is 10 pixels.
        glyph.advancePixels = static_cast<float>(position.x_advance) / 64.0f;
        glyph.offsetXPixels = static_cast<float>(position.x_offset) / 64.0f;
        glyph.offsetYPixels = static_cast<float>(position.y_offset) / 64.0f;
        out.glyphs.push_back(glyph);
        ShapedCluster& cluster = out.clusters.back();
        ++cluster.glyphCount;
        cluster.advancePixels += glyph.advancePixels;
    }
    // A cluster ends where the next begins, which relies on the reading order made above. With
    // starts 4 and 6 in a run ending at 9, the clusters are [4, 6) and [6, 9).
    for (size_t i = firstCluster; i < out.clusters.size(); ++i)
        out.clusters[i].end = i + 1 < out.clusters.size() ? out.clusters[i + 1].start : end;
}

} // namespace

ShapedParagraph ShapeParagraph(const StyledText& text, size_t start, size_t end,
                               const FontForStyle& fontFor) {
    ShapedParagraph out;
    out.start = start;
    out.end = end;
    BufferPtr buffer(hb_buffer_create(), &hb_buffer_destroy);
    int run = 0;
    for (const StyledText::Span& span : text.spans) {
        const size_t spanStart = std::max(span.start, start);
        const size_t spanEnd = std::min(span.end, end);
        if (spanStart >= spanEnd) continue;
        const Font& font = fontFor(span.style);
        for (size_t runStart = spanStart; runStart < spanEnd; ++run) {
            // Lies past runStart, because a script can only differ from one already seen, so the
            // loop advances.
            const size_t runEnd = ScriptRunEnd(text.plain, runStart, spanEnd);
            AppendRun(text, runStart, runEnd, span.style, font, run, buffer.get(), out);
            runStart = runEnd;
        }
    }
    return out;
}

} // namespace Engine
