#pragma once
#include <string_view>
#include "engine/core/Behaviour.h"

namespace Engine {

class VirtualCamera;

// Sits on the main camera and gives it the pose of the live virtual camera each frame.
class CameraBrain final : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "CameraBrain";
    // The virtual camera the last LateUpdate followed; null when none was active.
    VirtualCamera* activeVirtualCamera() const;

    // After Update, tweens and coroutines: steps the live virtual camera's follow and copies its pose.
    void LateUpdate() override;

private:
    Ref<VirtualCamera> active_;
};

} // namespace Engine
