#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>

namespace Engine {

// Keeps its object at the main camera's pose, so its children stay put on screen (a tray
// of pieces in front of the camera) however the camera moves.
class FollowMainCamera final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "FollowMainCamera";

    // Every frame after the camera has moved.
    void LateUpdate() override;

    static void Reflect(TypeBuilder<FollowMainCamera>&) {}
};

} // namespace Engine
