#pragma once
#include "engine/core/GameObject.h"

#include <functional>

// How a placed tile leaves the board when a booster takes it away (undo, eliminate).
namespace TileRemoval {

inline constexpr float kSpinSeconds = 0.5f;
inline constexpr float kShrinkSeconds = 0.6f;

// Turns the tile a full 360 degrees about y over kSpinSeconds while it shrinks to nothing over
// kShrinkSeconds, both with in-back easing, then destroys it. Its HexTile is disabled, marking it
// as leaving, and its side shapes leave the connection checks at once; the tile itself stays in
// the way of the free-side rays until it goes.
//
// When the shrink ends, onShrunk runs (a timed call of owner, so it comes even when the board
// was cleared meanwhile) with whether the tile is still there to be destroyed.
void SpinAndShrinkAway(Engine::GameObject* tile, const Engine::Object* owner,
                       std::function<void(bool tileStillThere)> onShrunk);

} // namespace TileRemoval
