#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// Euler angles in degrees, applied Z first, then X, then Y (q = qy * qx * qz), in the
// left-handed world: a positive turn about y takes +z towards +x.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);

// The angles back from a rotation, each normalised into [0, 360).
glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation);

// An angle in degrees brought into [0, 360).
float NormalizeDegrees(float degrees);

} // namespace Engine
