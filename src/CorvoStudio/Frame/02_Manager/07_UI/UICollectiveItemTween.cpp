/*
 * Animates a pooled item in two stages and then gives it back. PlayTween grows it to full size,
 * the end of that tween starts the flight, and the end of the flight's shrink returns it to the
 * pool. The stages are linked by completion callbacks, so nothing has to tick the item.
 */
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UICollectiveItemTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

namespace CorvoStudio::Frame::_02_Manager {

void UICollectiveItemTween::Reflect(Engine::TypeBuilder<UICollectiveItemTween>& type) {
    // Transient because OnEnable looks it up again.
    type.Field("image", &UICollectiveItemTween::image, Engine::kFieldTransient);
}

void UICollectiveItemTween::OnEnable() {
    image = gameObject()->GetComponent<Engine::UiImage>();
}

void UICollectiveItemTween::SetSprite(const Engine::Ref<Engine::Sprite>& sprite) {
    if (image)
        image->sprite = sprite;
    else
        Engine::Log::Warning("CorvoFramework: collect item \"" + gameObject()->name() + "\" has no image");
}

void UICollectiveItemTween::PlayTween(float delaySeconds, Engine::RectTransform* targetRect) {
    if (!targetRect) {
        Engine::Log::Error("CorvoFramework: collect item has no target to fly to; back to the pool");
        // Returned at once, as no tween will run whose end could do it.
        ReturnToPool();
        return;
    }
    // Read once, so the item flies to where the target is now and does not follow later moves.
    const glm::vec2 targetAnchoredPosition = targetRect->anchoredPosition;
    // The callback holds a reference it can test, since the item may be destroyed while the tween
    // runs.
    const Engine::Ref<UICollectiveItemTween> self(this);
    Engine::TweenScale(transform(), glm::vec3(1.0f), kPopInSeconds)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([self, delaySeconds, targetAnchoredPosition] {
            if (self) self->StartFlight(delaySeconds, targetAnchoredPosition);
        });
}

void UICollectiveItemTween::StartFlight(float delaySeconds, glm::vec2 targetAnchoredPosition) {
    auto* rect = Engine::RectTransform::Ensure(*gameObject());
    // Move, turn and shrink share one delay and duration, so they end together and the callback on
    // the shrink alone can close the flight. With a delay of 0.1, the item is back in the pool
    // about 0.3 + 0.1 + 0.6 = 1.0 seconds after PlayTween.
    Engine::TweenAnchorPos(rect, targetAnchoredPosition, kFlightSeconds)
        .SetDelay(delaySeconds)
        .SetEase(Engine::Ease::OutQuad);
    Engine::TweenRotate(transform(), glm::vec3(0.0f), kFlightSeconds)
        .SetDelay(delaySeconds)
        .SetEase(Engine::Ease::OutQuad);
    const Engine::Ref<UICollectiveItemTween> self(this);
    Engine::TweenScale(transform(), glm::vec3(0.0f), kFlightSeconds)
        .SetDelay(delaySeconds)
        .SetEase(Engine::Ease::InBack)
        .OnComplete([self] {
            if (self) self->ReturnToPool();
        });
}

void UICollectiveItemTween::ReturnToPool() {
    // Clears the flight's end position before the item is pooled.
    if (auto* rect = gameObject()->GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition(glm::vec2(0.0f));
    Tools::CorvoExtention::GameObjectPushPool(gameObject());
}

} // namespace CorvoStudio::Frame::_02_Manager
