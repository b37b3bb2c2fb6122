#pragma once
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace Engine {

// A label: UTF-8 text laid out in the rectangle with the shared glyph atlas, in the game's
// CJK face unless a family is named. Sizes are canvas units; glyphs are rasterised at the
// screen size they show at, so text stays sharp under a canvas scaler. Rich text markup
// (<color>, <b>, <size>, <link>) applies unless richText is off.
class Text final : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Text";

    std::string text;
    std::string fontFamily; // "" is the default face
    int fontSize = 32;
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    float lineSpacing = 1.0f;
    bool richText = true;

    static void Reflect(TypeBuilder<Text>& type) {
        type.Inherit<Graphic>()
            .Field("text", &Text::text)
            .Field("fontFamily", &Text::fontFamily)
            .Field("fontSize", &Text::fontSize)
            .Field("horizontalAlignment", &Text::horizontalAlignment)
            .Field("verticalAlignment", &Text::verticalAlignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow)
            .Field("bestFit", &Text::bestFit)
            .Field("bestFitMinSize", &Text::bestFitMinSize)
            .Field("bestFitMaxSize", &Text::bestFitMaxSize)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("richText", &Text::richText);
    }

    // Labels leave pointers to what lies below (a button's image) unless told otherwise.
    Text() { raycastTarget = false; }

    // The layout at the given screen pixels per canvas unit, rebuilt only when the text,
    // a setting, the rectangle or the scale changed. Pixels of the layout are screen pixels.
    const TextLayout& Layout(float pixelsPerUnit);
    // Width and height the text would take unwrapped, canvas units, at the last layout's scale.
    glm::vec2 preferredSize();

    void AddQuads(std::vector<UiQuad>& quads, float pixelsPerUnit) override;

private:
    // What a layout was built from besides the two strings, checked every frame without
    // copying them.
    struct LayoutShape {
        int fontSize = 0;
        glm::vec2 boxPixels{0.0f};
        glm::vec3 rgb{0.0f};
        int alignment = 0;
        int overflow = 0;
        bool bestFit = false;
        int bestFitMinSize = 0;
        int bestFitMaxSize = 0;
        float lineSpacing = 0.0f;
        bool richText = false;
        float pixelsPerUnit = 0.0f;
        bool operator==(const LayoutShape&) const = default;
    };
    struct LayoutKey {
        std::string text;
        std::string fontFamily;
        LayoutShape shape;
    };
    LayoutShape CurrentShape(float pixelsPerUnit) const;

    // Runtime only: the last layout and what it was built from.
    TextLayout layout_;
    LayoutKey layoutKey_;
    bool hasLayout_ = false;
};

} // namespace Engine
