#pragma once
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/GuideCutoutBase.h"

namespace CorvoStudio::Frame::_02_Manager {

// A round hole through the target's corners: "_Slider" is half the target's diagonal.
class CircleGuideCutout final : public GuideCutoutBase {
public:
    static constexpr std::string_view kTypeName = "CircleGuideCutout";

    float r = 0.0f; // the last radius, canvas units

    static void Reflect(Engine::TypeBuilder<CircleGuideCutout>& type) {
        type.Inherit<GuideCutoutBase>().Field("r", &CircleGuideCutout::r, Engine::kFieldTransient);
    }

    void ShowGuideCutOut(Engine::Canvas& canvas, Engine::RectTransform& _target) override;
};

} // namespace CorvoStudio::Frame::_02_Manager
