/*
 * Fixes the spin factors once in Start, so later changes to x, y or z have no effect, while
 * rotateSpeed is read each frame.
 */
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleRotate.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SimpleRotate::Start() {
    if (!needRandom) {
        rotateDir_ = {x, y, z};
        return;
    }
    // One draw after another, in axis order, so a seeded run repeats.
    const float drawnX = Engine::Random::Range(-x, x);
    const float drawnY = Engine::Random::Range(-y, y);
    const float drawnZ = Engine::Random::Range(-z, z);
    rotateDir_ = {drawnX, drawnY, drawnZ};
}

void SimpleRotate::Update() {
    if (!isRotate_) return;
    // Scaled by frame time: factor 1 at speed 30 turns 0.6 degrees in 0.02 seconds.
    transform()->Rotate(rotateDir_ * rotateSpeed * Engine::Time::deltaTime());
}
