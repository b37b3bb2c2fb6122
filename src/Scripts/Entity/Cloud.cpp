/*
 * Moves a cloud by small turns and steps that together make a circle of radius translation speed
 * over turning speed in radians: at 1 unit and 1 degree per second, about 57 units.
 */
#include "src/Scripts/Entity/Cloud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

void Cloud::Start() {
    if (std::isfinite(rotationSpeed) && std::isfinite(translationSpeed)) return;
    Engine::Log::Error(gameObject()->name() +
                       ": rotationSpeed and translationSpeed must be numbers; it stays still");
    SetEnabled(false);
}

void Cloud::Update() {
    const float deltaSeconds = Engine::Time::deltaTime();
    transform()->Rotate({0.0f, rotationSpeed * deltaSeconds, 0.0f});
    transform()->Translate(transform()->right() * (translationSpeed * deltaSeconds));
}
