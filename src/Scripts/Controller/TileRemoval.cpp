/*
 * Removes a tile with two tweens, a turn and a shrink, and pairs the shrink with a timed call of
 * the same length that reports to the caller. Both callbacks hold the tile through a Ref, since it
 * may be destroyed elsewhere before either runs.
 */
#include "src/Scripts/Controller/TileRemoval.h"

#include "engine/physics/Collider.h"
#include "engine/run/Scheduler.h"
#include "engine/tween/TransformTweens.h"
#include "src/Scripts/HexTile.h"

namespace TileRemoval {

void SpinAndShrinkAway(Engine::GameObject* tile, const Engine::Object* owner,
                       std::function<void(bool tileStillThere)> onShrunk) {
    // A null tile ends here, and onShrunk is then never called.
    if (!tile) return;
    if (HexTile* hexTile = tile->GetComponent<HexTile>()) {
        hexTile->SetEnabled(false); // marks it as leaving: no booster picks it again
        for (const TileSideEntry& entry : hexTile->tileDataBag)
            if (entry.side)
                for (Engine::Collider* shape : entry.side->GetComponents<Engine::Collider>()) shape->SetEnabled(false);
    }
    Engine::Transform* node = tile->transform();
    Engine::TweenRotate(node, node->eulerAngles() + glm::vec3(0.0f, 360.0f, 0.0f), kSpinSeconds,
                        Engine::RotateMode::FastBeyond360)
        .SetEase(Engine::Ease::InBack);
    const Engine::Ref<Engine::GameObject> tileRef(tile);
    Engine::TweenScale(node, glm::vec3(0.0f), kShrinkSeconds).SetEase(Engine::Ease::InBack).OnComplete([tileRef] {
        if (tileRef) Engine::Object::Destroy(tileRef.Get());
    });
    // Timed calls run before the frame's tweens: the tile is still there when onShrunk sees it.
    Engine::Scheduler::Invoke(owner, kShrinkSeconds, [tileRef, onShrunk = std::move(onShrunk)] {
        // A tile cleared earlier, or already scheduled for destruction, is reported as false.
        if (onShrunk) onShrunk(tileRef && !tileRef->IsDestroyScheduled());
    });
}

} // namespace TileRemoval
