#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenTo.h"
#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

#include <algorithm>

// The move is stepped here rather than by a tween: the start screen starts one every few
// frames, and a tween's state and callbacks would take memory from the heap each time.
void SimpleMove::Move(glm::vec3 targetpos) {
    from_ = transform()->position();
    to_ = targetpos;
    elapsedSeconds_ = 0.0f;
    moving_ = true;
}

// After the tweens of each frame, where a tween of the move would step too.
void SimpleMove::LateUpdate() {
    if (!moving_) return;
    elapsedSeconds_ += Engine::Time::deltaTime();
    const float progress = MoveDuration > 0.0f ? std::min(1.0f, elapsedSeconds_ / MoveDuration) : 1.0f;
    transform()->SetPosition(Engine::LerpExact(from_, to_, progress));
    if (progress < 1.0f) return;
    // Arrived: back to the pool.
    moving_ = false;
    CorvoStudio::Tools::CorvoExtention::GameObjectPushPool(gameObject());
}
