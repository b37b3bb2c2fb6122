/*
 * Strips the markup from a string in one pass over its bytes, keeping the bare text, the style of
 * each stretch and the way back to source positions. ParseTag judges one candidate tag and returns
 * nothing for a bad one, which ParseRichText then copies as ordinary text. Opening tags save the
 * current style on a stack and matching closing tags restore it, so nesting needs no separate undo
 * for each kind.
 */
#include "engine/text/RichText.h"

#include <charconv>
#include <optional>

namespace Engine {
namespace {

enum class TagKind { Bold, Color, Size, Link };

// Only the field belonging to kind is filled in, and for a closing tag none of them is.
struct Tag {
    TagKind kind = TagKind::Bold;
    bool closing = false;
    glm::vec4 color{1.0f};
    int sizePixels = 0;
    std::string linkId;
};

constexpr int kMaxTagSizePixels = 512;

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Six digits set red, green and blue and leave alpha at 1; eight set alpha too. "#FF8000" gives 1,
// 128/255 (about 0.502) and 0.
std::optional<glm::vec4> ParseColor(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9)) return std::nullopt;
    glm::vec4 color{1.0f};
    for (size_t channel = 0; channel * 2 + 1 < value.size(); ++channel) {
        const auto high = HexDigit(value[channel * 2 + 1]);
        const auto low = HexDigit(value[channel * 2 + 2]);
        if (!high || !low) return std::nullopt;
        color[static_cast<int>(channel)] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return color;
}

// The number must use up the whole value, so "12px" is refused, and so is a quoted number, unlike
// quoted colours and link ids. Overflow is reported by from_chars and refused as well.
std::optional<int> ParseSize(std::string_view value) {
    int size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    if (error != std::errc() || end != value.data() + value.size() || size < 1 || size > kMaxTagSizePixels)
        return std::nullopt;
    return size;
}

std::optional<std::string> ParseLinkId(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // A quote left after the outer pair is removed means the quoting was unbalanced, as in "abc
    // with no closing quote.
    if (value.empty() || value.find('"') != std::string_view::npos) return std::nullopt;
    return std::string(value);
}

// The text between '<' and '>' as a tag we know, or nothing.
std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    // Without '=' the position is npos and the name is the whole body. Names must match exactly,
    // so "B" or "b " is not a tag.
    const size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? body.substr(equals + 1) : std::string_view{};
    if (tag.closing && hasValue) return std::nullopt;

    if (name == "b") {
        // Even an empty value counts as one here, so "<b=>" stays in the text.
        if (hasValue) return std::nullopt;
        tag.kind = TagKind::Bold;
    } else if (name == "color") {
        tag.kind = TagKind::Color;
        if (!tag.closing) {
            const auto color = hasValue ? ParseColor(value) : std::nullopt;
            if (!color) return std::nullopt;
            tag.color = *color;
        }
    } else if (name == "size") {
        tag.kind = TagKind::Size;
        if (!tag.closing) {
            const auto size = hasValue ? ParseSize(value) : std::nullopt;
            if (!size) return std::nullopt;
            tag.sizePixels = *size;
        }
    } else if (name == "link") {
        tag.kind = TagKind::Link;
        if (!tag.closing) {
            auto id = hasValue ? ParseLinkId(value) : std::nullopt;
            if (!id) return std::nullopt;
            tag.linkId = std::move(*id);
        }
    } else {
        return std::nullopt;
    }
    return tag;
}

// An opened tag with the style in force just before it, which its closing tag brings back.
struct Open {
    TagKind kind;
    TextSpanStyle styleBefore;
};

} // namespace

StyledText ParseRichText(std::string_view source, const TextSpanStyle& baseStyle, bool richText) {
    StyledText out;
    out.plain.reserve(source.size());
    out.sourceOffsets.reserve(source.size());
    TextSpanStyle style = baseStyle;
    std::vector<Open> open;

    auto appendPlain = [&](size_t sourceAt) {
        // Spans are split by comparing styles, not by tags, so "a<b></b>c" stays one span and no
        // empty span is made.
        if (out.spans.empty() || out.spans.back().style != style)
            out.spans.push_back({out.plain.size(), out.plain.size(), style});
        out.plain.push_back(source[sourceAt]);
        out.sourceOffsets.push_back(static_cast<uint32_t>(sourceAt));
        out.spans.back().end = out.plain.size();
    };

    for (size_t at = 0; at < source.size();) {
        if (richText && source[at] == '<') {
            // Stopping at either bracket keeps a stray '<' from swallowing a real tag: in "1 < 2
            // <b>x" the first '<' meets another before any '>' and stays text.
            const size_t close = source.find_first_of("<>", at + 1);
            if (close != std::string_view::npos && source[close] == '>') {
                if (auto tag = ParseTag(source.substr(at + 1, close - at - 1))) {
                    if (!tag->closing) {
                        // The style must be saved before the tag changes it.
                        open.push_back({tag->kind, style});
                        if (tag->kind == TagKind::Bold) style.bold = true;
                        if (tag->kind == TagKind::Color) style.color = tag->color;
                        if (tag->kind == TagKind::Size) style.sizePixels = tag->sizePixels;
                        if (tag->kind == TagKind::Link) {
                            // Each opening link tag gets an index of its own, even when its id was
                            // used before.
                            style.link = static_cast<int>(out.linkIds.size());
                            out.linkIds.push_back(std::move(tag->linkId));
                        }
                        at = close + 1;
                        continue;
                    }
                    // Only the innermost open tag can be closed. In "<b><size=20>x</b>" the last
                    // tag does not match size, so it falls through and is shown as text.
                    if (!open.empty() && open.back().kind == tag->kind) {
                        style = open.back().styleBefore;
                        open.pop_back();
                        at = close + 1;
                        continue;
                    }
                }
            }
        }
        // A refused tag gives up one byte at a time, so the rest of it is scanned again. Going by
        // bytes cannot split a UTF-8 character at a bracket, since its later bytes are all 0x80 or
        // above.
        appendPlain(at);
        ++at;
    }
    return out;
}

} // namespace Engine
