#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/GraphicHitFilter.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/CircleGuideCutout.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/Base/RectGuideCutout.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideCutoutType.h"

#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The tutorial's full-screen mask: cuts a rectangle or a circle around the step's target and,
// as the hit filter of its image, lets touches inside the target through when the step
// allows it; everywhere else the mask catches them.
class GuideCutout final : public Engine::Behaviour, public Engine::GraphicHitFilter {
public:
    static constexpr std::string_view kTypeName = "GuideCutout";

    Engine::Ref<Engine::Material> rectGuidMat;
    Engine::Ref<Engine::Material> circleGuidMat;
    // Taken from this object whenever it is enabled.
    Engine::Ref<RectGuideCutout> rectGuideCutout;
    Engine::Ref<CircleGuideCutout> circleGuideCutout;
    Engine::Ref<Engine::UiImage> mask;
    Engine::Ref<Engine::RectTransform> target;
    bool canPassClick = false;

    static void Reflect(Engine::TypeBuilder<GuideCutout>& type) {
        type.Field("rectGuidMat", &GuideCutout::rectGuidMat)
            .Field("circleGuidMat", &GuideCutout::circleGuidMat)
            .Field("target", &GuideCutout::target, Engine::kFieldTransient)
            .Field("canPassClick", &GuideCutout::canPassClick, Engine::kFieldTransient);
    }

    // When enabled: finds the mask image and the two shape drivers beside it.
    void OnEnable() override;

    // Highlights target with a hole of the type; any other type changes nothing more.
    void ShowGuideCutout(Engine::RectTransform* _target, GuideCutoutType guideCutoutType, bool _canPassClick);

    // The mask catches a touch unless the step lets touches through and it lands on the target.
    bool IsHitValid(glm::vec2 screenPixel) const override;

private:
    // Gives the mask its own copy of the chosen material, so the asset stays as it is.
    bool UseMaterial(const Engine::Ref<Engine::Material>& chosen);
};

} // namespace CorvoStudio::Frame::_02_Manager
