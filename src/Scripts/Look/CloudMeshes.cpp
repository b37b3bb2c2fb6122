/*
 * Builds clouds from groups of puffs, and smoke from a single puff, and keeps the meshes for
 * sharing. The first CloudMesh call builds all the variants, whichever one is asked for; later
 * calls only pick from the array. SmokeMesh caches its one mesh in the same way.
 */
#include "engine/core/Log.h"
#include "src/Scripts/Look/LookMeshes.h"
#include "src/Scripts/Look/LowPoly.h"
#include "src/Scripts/Look/Palette.h"

#include <array>
#include <string>
#include <vector>

namespace Look {

namespace {

struct Puff {
    glm::vec3 center;
    float radius;
};

// Puff layouts: a long drift, a round heap, a small pair.
const std::array<std::vector<Puff>, kCloudVariantCount> kCloudShapes{{
    {{{-0.42f, 0.0f, 0.02f}, 0.22f},
     {{-0.14f, 0.06f, -0.03f}, 0.3f},
     {{0.18f, 0.04f, 0.04f}, 0.27f},
     {{0.45f, -0.01f, -0.02f}, 0.18f}},
    {{{-0.22f, 0.0f, 0.08f}, 0.25f},
     {{0.05f, 0.12f, -0.02f}, 0.32f},
     {{0.3f, 0.0f, 0.06f}, 0.22f},
     {{0.02f, -0.02f, -0.22f}, 0.2f},
     {{0.06f, -0.02f, 0.26f}, 0.2f}},
    {{{-0.14f, 0.0f, 0.0f}, 0.22f}, {{0.15f, 0.03f, 0.03f}, 0.25f}},
}};

// Indexes the layouts unchecked, so variant must already be in range.
std::shared_ptr<Engine::Mesh> BuildCloud(int variant) {
    Engine::MeshBuilder builder;
    for (const Puff& puff : kCloudShapes[static_cast<size_t>(variant)]) {
        // Flattened below, so the cloud sits on a level base.
        const glm::vec3 radii(puff.radius * 1.1f, puff.radius * 0.8f, puff.radius);
        // A radius of 0.3 becomes 0.33 in x, 0.24 in y and 0.3 in z.
        AddPuff(builder, puff.center, radii, 8, Palette::kCloud, Palette::kCloudShade);
    }
    return builder.Build("Cloud" + std::to_string(variant));
}

} // namespace

std::shared_ptr<Engine::Mesh> CloudMesh(int variant) {
    // This list must grow along with kCloudVariantCount, as an entry left out would be a null
    // pointer.
    static const std::array<std::shared_ptr<Engine::Mesh>, kCloudVariantCount> meshes{
        BuildCloud(0), BuildCloud(1), BuildCloud(2)};
    if (variant < 0 || variant >= kCloudVariantCount) {
        Engine::Log::Warning("CloudMesh: there is no cloud " + std::to_string(variant) + "; using another");
        // The remainder of a negative number is negative or zero in C++, hence the added count:
        // with three variants, -1 becomes -1 + 3 = 2, and 4 becomes 1.
        variant = ((variant % kCloudVariantCount) + kCloudVariantCount) % kCloudVariantCount;
    }
    return meshes[static_cast<size_t>(variant)];
}

std::shared_ptr<Engine::Mesh> SmokeMesh() {
    static const std::shared_ptr<Engine::Mesh> mesh = [] {
        Engine::MeshBuilder builder;
        // With radius 1 about the origin, an object's scale is directly the radius of its puff.
        AddPuff(builder, glm::vec3(0.0f), glm::vec3(1.0f), 6, Palette::kSmoke, Palette::kSmokeShade);
        return builder.Build("Smoke");
    }();
    return mesh;
}

} // namespace Look
