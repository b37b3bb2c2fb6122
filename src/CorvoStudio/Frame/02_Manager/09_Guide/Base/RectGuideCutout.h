#pragma once
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/GuideCutoutBase.h"

namespace CorvoStudio::Frame::_02_Manager {

// A rectangular hole the size of the target: "_SliderX" and "_SliderY" are its half extents.
class RectGuideCutout final : public GuideCutoutBase {
public:
    static constexpr std::string_view kTypeName = "RectGuideCutout";

    float width = 0.0f, height = 0.0f; // the last size, canvas units

    static void Reflect(Engine::TypeBuilder<RectGuideCutout>& type) {
        type.Inherit<GuideCutoutBase>()
            .Field("width", &RectGuideCutout::width, Engine::kFieldTransient)
            .Field("height", &RectGuideCutout::height, Engine::kFieldTransient);
    }

    void ShowGuideCutOut(Engine::Canvas& canvas, Engine::RectTransform& _target) override;
};

} // namespace CorvoStudio::Frame::_02_Manager
