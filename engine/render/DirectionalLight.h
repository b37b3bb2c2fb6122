#pragma once
#include <string_view>
#include "engine/reflect/TypeRegistry.h"
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace Engine {

// Sunlight shining along its transform's forward, with soft shadows and an ambient term.
// The first enabled one lights the scene.
class DirectionalLight final : public Component {
public:
    static constexpr std::string_view kTypeName = "DirectionalLight";
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambientColor{0.4f, 0.42f, 0.48f}; // light reaching every face, shadowed or not
    bool castsShadows = true;
    // 0 = no darkening in shadow, 1 = shadowed faces get ambient light only.
    float shadowStrength = 0.8f;
    // The shadow map covers every renderer's bounds unless an area is given: a sphere
    // around shadowAreaCenter of shadowAreaRadius world units.
    bool shadowFitsScene = true;
    glm::vec3 shadowAreaCenter{0.0f};
    float shadowAreaRadius = 10.0f;

    glm::vec3 direction() const;
    static DirectionalLight* main();

    // Joins and leaves the list of lights.
    void OnEnable() override;
    void OnDisable() override;

public:
    static void Reflect(TypeBuilder<DirectionalLight>& type) {
        type.Field("color", &DirectionalLight::color)
            .Field("intensity", &DirectionalLight::intensity)
            .Field("ambientColor", &DirectionalLight::ambientColor)
            .Field("castsShadows", &DirectionalLight::castsShadows)
            .Field("shadowStrength", &DirectionalLight::shadowStrength)
            .Field("shadowFitsScene", &DirectionalLight::shadowFitsScene)
            .Field("shadowAreaCenter", &DirectionalLight::shadowAreaCenter)
            .Field("shadowAreaRadius", &DirectionalLight::shadowAreaRadius);
    }
};

} // namespace Engine
