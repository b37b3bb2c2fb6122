/*
 * Starts or restarts a linear tween towards a world point; its completion callback hands the
 * object to the pool.
 */
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleMove.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

void SimpleMove::Move(glm::vec3 targetpos) {
    move_.Kill();
    // The callback holds a Ref rather than this, so an object destroyed on the way is skipped on
    // arrival.
    const Engine::Ref<Engine::GameObject> moved(gameObject());
    move_ = Engine::TweenMove(transform(), targetpos, MoveDuration)
                .SetEase(Engine::Ease::Linear)
                .OnComplete([moved] {
                    // When the move arrives.
                    if (moved) CorvoStudio::Tools::CorvoExtention::GameObjectPushPool(moved.Get());
                });
}
