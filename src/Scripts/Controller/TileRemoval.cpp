#include "src/Scripts/Controller/TileRemoval.h"

#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "src/Scripts/HexTile.h"

namespace TileRemoval {

void SpinAndShrinkAway(Engine::GameObject* tile, std::function<void()> onShrunk) {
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
    Engine::TweenScale(node, glm::vec3(0.0f), kShrinkSeconds)
        .SetEase(Engine::Ease::InBack)
        .OnComplete([tileRef = Engine::Ref<Engine::GameObject>(tile), onShrunk = std::move(onShrunk)] {
            if (onShrunk) onShrunk();
            if (tileRef) Engine::Object::Destroy(tileRef.Get());
        });
}

} // namespace TileRemoval
