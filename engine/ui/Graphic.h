#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiDrawList.h"

#include <glm/glm.hpp>
#include <memory>
#include <string_view>

namespace Engine {

class Canvas;
class RectTransform;

// Something a canvas draws and a pointer can hit: a colour (with alpha), an optional
// material, and whether it takes pointers (raycastTarget).
class Graphic : public Component {
public:
    static constexpr std::string_view kTypeName = "Graphic";

    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // A shared material; null draws with the default UI shader.
    Ref<Material> material;

    static void Reflect(TypeBuilder<Graphic>& type) {
        type.Field("color", &Graphic::color)
            .Field("raycastTarget", &Graphic::raycastTarget)
            .Field("material", &Graphic::material);
    }

    ~Graphic() override;

    RectTransform* rectTransform() const;
    // The root canvas this graphic draws on, or null outside any canvas.
    Canvas* canvas() const;

    float alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // A runtime multiplier on color (a button's pressed look); never saved or cloned.
    const glm::vec4& tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }

    // The material drawing uses: this graphic's own copy when it has one, else the shared one.
    const Material* activeMaterial() const;
    // This graphic's own material, copied from the shared one (or a default one) on first
    // call; changing it changes only this graphic. Not cloned.
    Material& OwnMaterial();

    // Adds the graphic's quads in its own rectangle space; pixelsPerUnit is how many
    // screen pixels one canvas unit covers (text rasterises at that scale).
    virtual void AddQuads(std::vector<UiQuad>& quads, float pixelsPerUnit) = 0;
    // Whether a point of the graphic's own rectangle space takes the pointer.
    virtual bool HitsLocalPoint(glm::vec2 local) const;

    // When it becomes part of a live hierarchy: gives the object a RectTransform.
    void Awake() override;

private:
    // Runtime only.
    glm::vec4 tint_{1.0f};
    std::unique_ptr<Material> ownMaterial_;
};

} // namespace Engine
