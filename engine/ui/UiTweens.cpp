/*
 * Builds tweens that read and write one UI component through its own accessors, while the generic
 * TweenTo takes the target value and duration.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Tween TweenAnchorPos(RectTransform* rect, glm::vec2 end, float seconds) {
    if (!rect) {
        Log::Error("TweenAnchorPos: no RectTransform given; no tween started");
        return Tween{};
    }
    // The Ref ties the tween to the component, while both lambdas hold the raw pointer, so they
    // may run only as long as the component lives.
    return TweenTo<glm::vec2>(
        Ref<Object>(rect), [rect] { return rect->anchoredPosition; },
        [rect](glm::vec2 position) { rect->SetAnchoredPosition(position); }, end, seconds);
}

Tween TweenAlpha(Graphic* graphic, float end, float seconds) {
    if (!graphic) {
        Log::Error("TweenAlpha: no graphic given; no tween started");
        return Tween{};
    }
    return TweenTo<float>(
        Ref<Object>(graphic), [graphic] { return graphic->alpha(); },
        [graphic](float alpha) { graphic->SetAlpha(alpha); }, end, seconds);
}

} // namespace Engine
