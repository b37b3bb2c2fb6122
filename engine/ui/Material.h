#pragma once
#include "engine/assets/Asset.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

// Names of the built-in UI shaders a material can pick.
namespace UiShaders {
// Sprite (or plain colour) times the graphic's colour, with the graphic's own corner radius.
inline constexpr std::string_view kDefault = "UI/Default";
// A rounded rectangle with an outline: _CornerRadius (canvas units; overrides the
// graphic's), _BorderWidth (canvas units, 0 none), _BorderColor (rgba).
inline constexpr std::string_view kRounded = "UI/Rounded";
// The graphic with a hole cut out (a tutorial highlight), everything in the canvas
// rectangle's own units and space (origin at the canvas centre): _Center (xy), _Slider
// (circle radius), _SliderX and _SliderY (half extents; both above zero make the hole a
// rectangle instead of the circle), _Softness (edge width).
inline constexpr std::string_view kMaskHole = "UI/MaskHole";
} // namespace UiShaders

// A UI shader and its named parameters, loaded from a ".asset.json" file
// ({"$type": "Material", "shader": "UI/MaskHole", "floats": {"_Slider": 80}}) or made at
// run time. Parameters that are not set read as the fallback given.
class Material final : public Asset {
public:
    static constexpr std::string_view kTypeName = "Material";

    std::string shader{UiShaders::kDefault};
    std::map<std::string, float> floats;
    std::map<std::string, glm::vec4> vectors;

    static void Reflect(TypeBuilder<Material>& type) {
        type.Field("shader", &Material::shader).Field("floats", &Material::floats).Field("vectors", &Material::vectors);
    }

    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    glm::vec4 GetVector(const std::string& name, glm::vec4 fallback = glm::vec4(0.0f)) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    void SetVector(const std::string& name, glm::vec4 value) { vectors[name] = value; }
    // Copies the shader and parameters of another material.
    void CopyFrom(const Material& other);
};

// Whether a point of the canvas rectangle's own space lies inside a MaskHole material's hole.
bool MaskHoleContains(const Material& material, glm::vec2 canvasLocalPoint);

} // namespace Engine
