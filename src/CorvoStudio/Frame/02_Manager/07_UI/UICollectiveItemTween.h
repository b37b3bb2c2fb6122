#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/vec2.hpp>
#include <string_view>

namespace Engine {
class RectTransform;
class Sprite;
class UiImage;
} // namespace Engine

namespace CorvoStudio::Frame::_02_Manager {

// One flying item of the collect burst: pops in, flies to a UI target while it turns
// upright and shrinks away, then goes back to its pool.
class UICollectiveItemTween final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UICollectiveItemTween";

    static constexpr float kPopInSeconds = 0.3f;
    static constexpr float kFlightSeconds = 0.6f;

    // The item's own image, cached when the component is enabled.
    Engine::Ref<Engine::UiImage> image;

    static void Reflect(Engine::TypeBuilder<UICollectiveItemTween>& type);

    void SetSprite(const Engine::Ref<Engine::Sprite>& sprite);
    // Pops in (scale to 1 in kPopInSeconds); delaySeconds after that, flies to the anchored position
    // targetRect has, turning to upright and shrinking to nothing, then returns to the pool.
    void PlayTween(float delaySeconds, Engine::RectTransform* targetRect);

    // When enabled (also on each reuse from the pool): caches the image.
    void OnEnable() override;

private:
    void StartFlight(float delaySeconds, glm::vec2 targetAnchoredPosition);
    void ReturnToPool();
};

} // namespace CorvoStudio::Frame::_02_Manager
