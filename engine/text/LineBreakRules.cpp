/*
 * Decides from two neighbouring characters whether a line may be broken between them. Spaces are
 * settled first, then pairs without any CJK character are kept together, and the punctuation sets
 * have the last word.
 */
#include "engine/text/LineBreakRules.h"

#include <string_view>

namespace Engine::LineBreakRules {
namespace {

bool Contains(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

} // namespace

// The no-break space U+00A0 is not matched and the figure space U+2007 is left out, so both hold
// their neighbours together.
bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B && c != 0x2007);
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || // radicals
           (c >= 0x3000 && c <= 0x30FF) || // CJK punctuation, hiragana, katakana
           (c >= 0x3100 && c <= 0x31FF) || // bopomofo, katakana extensions
           (c >= 0x3400 && c <= 0x4DBF) || // extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) || // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

bool IsNoBreakBefore(char32_t c) {
    return Contains(U"!%),.:;?]}¢°’”‰′″℃、。々〉》」』】〕〗〙〛ぁぃぅぇぉっゃゅょゎゕゖ゛゜ゝゞ"
                    U"ァィゥェォッャュョヮヵヶ・ーヽヾ！％），．：；？］｝～…‥",
                    c);
}

bool IsNoBreakAfter(char32_t c) {
    return Contains(U"$([{£¥‘“〈《「『【〔〖〘〚＄（［｛｢￡￥", c);
}

bool CanBreakBetween(char32_t before, char32_t after) {
    // A break comes after the last space of a run, never inside it: "a", two spaces, "b" breaks
    // only before "b".
    if (IsBreakingSpace(after)) return false;
    if (IsBreakingSpace(before)) return true;
    // One CJK side is enough, so "中a" may break, while "中。" and "（中" are held together by the sets
    // below.
    if (!IsCjk(before) && !IsCjk(after)) return false;
    return !IsNoBreakBefore(after) && !IsNoBreakAfter(before);
}

} // namespace Engine::LineBreakRules
