#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <string_view>

namespace Engine {

// A coloured rectangle, optionally showing a sprite (stretched over the rectangle) and
// with rounded corners. Registered as "Image"; the C++ name keeps clear of the pixel
// Image of engine/render.
class UiImage final : public Graphic {
public:
    static constexpr std::string_view kTypeName = "Image";

    Ref<Sprite> sprite;
    float cornerRadius = 0.0f; // canvas units; at most half the shorter side takes effect

    static void Reflect(TypeBuilder<UiImage>& type) {
        type.Inherit<Graphic>().Field("sprite", &UiImage::sprite).Field("cornerRadius", &UiImage::cornerRadius);
    }

    void AddQuads(std::vector<UiQuad>& quads, float pixelsPerUnit) override;
};

} // namespace Engine
