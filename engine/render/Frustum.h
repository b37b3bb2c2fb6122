#pragma once
#include "engine/render/Mesh.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// The six planes of a view volume, taken from its view-projection matrix (clip depth -w..w),
// each pointing inwards.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one plane: a box near a corner may pass.
    bool MayContain(const Bounds& box) const;

private:
    std::array<glm::vec4, 6> planes_;
};

} // namespace Engine
