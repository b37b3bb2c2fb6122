#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// How a stretch of text is drawn.
struct TextSpanStyle {
    glm::vec4 color{1.0f};
    bool bold = false;
    int sizePixels = 0; // 0: the layout's own size
    int link = -1;      // index into StyledText::linkIds, -1 outside links
    bool operator==(const TextSpanStyle&) const = default;
};

// Text with its markup taken out.
struct StyledText {
    struct Span {
        size_t start = 0; // bytes of plain
        size_t end = 0;
        TextSpanStyle style;
    };

    std::string plain;
    // For each byte of plain, where it stands in the marked-up source.
    std::vector<uint32_t> sourceOffsets;
    // Cover plain from start to end, in order, without gaps.
    std::vector<Span> spans;
    std::vector<std::string> linkIds;
};

// Reads the small markup the UI uses: <color=#RRGGBB> or #RRGGBBAA, <b>, <size=N>,
// <link="id"> (quotes optional), each closed by its </tag>. Anything else that looks like a
// tag, a closing tag that does not match the innermost open one, and any bad value stay in
// the text as written. Tags left open run to the end. With richText off the source is plain.
StyledText ParseRichText(std::string_view source, const TextSpanStyle& baseStyle, bool richText = true);

} // namespace Engine
