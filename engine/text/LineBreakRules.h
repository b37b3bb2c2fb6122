#pragma once

namespace Engine::LineBreakRules {

// Spaces a line may break after; they hang at the end of a line.
bool IsBreakingSpace(char32_t c);
// Ideographs, kana, hangul and full-width forms: a line may break between any two of them.
bool IsCjk(char32_t c);
// Closing punctuation and small kana that must not start a line.
bool IsNoBreakBefore(char32_t c);
// Opening brackets and quotes that must not end a line.
bool IsNoBreakAfter(char32_t c);

// Whether a line may break between two adjacent characters.
bool CanBreakBetween(char32_t before, char32_t after);

} // namespace Engine::LineBreakRules
