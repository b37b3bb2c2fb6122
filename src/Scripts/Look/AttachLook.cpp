/*
 * Gives an object a child that carries its LookRenderer and sets what that component is to show.
 * The six public functions differ only in the kind, sides, type, variant and error label they pass
 * to Attach. Attach finds or creates the child, writes the values into the component and returns
 * what Apply hands back, so a second call on the same root replaces the look instead of stacking
 * another.
 */
#include "src/Scripts/Look/AttachLook.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/Scripts/Look/LookRenderer.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kLookChildName = "Look";

Engine::MeshRenderer* Attach(Engine::GameObject* root, LookKind kind, std::vector<SideType> sides,
                             TileType type, int variant, const char* what) {
    if (!root) {
        Engine::Log::Error(std::string("Attach") + what + "Look: the object is missing");
        return nullptr;
    }
    Engine::GameObject* look = nullptr;
    // The loop does not stop at a match, so the last direct child of that name is used.
    for (const auto& child : root->children())
        if (child->name() == kLookChildName) look = child.get();
    if (!look) {
        look = Engine::GameObject::Create(kLookChildName, root->transform());
        // The layer is copied only at creation; if the root changes layer later, a repeated call
        // does not carry it over.
        look->SetLayer(root->layer());
    }
    auto* lookRenderer = look->GetComponent<LookRenderer>();
    if (!lookRenderer) lookRenderer = look->AddComponent<LookRenderer>(kind, sides, type, variant);
    // A reused component still holds its former values, so all four are written before Apply runs.
    // sides is moved only here because AddComponent above may still need it.
    lookRenderer->kind = kind;
    lookRenderer->sides = std::move(sides);
    lookRenderer->tileType = type;
    lookRenderer->variant = variant;
    return lookRenderer->Apply();
}

} // namespace

Engine::MeshRenderer* AttachTileLook(Engine::GameObject* tileRoot, const std::array<SideType, 6>& sides,
                                     TileType type) {
    return Attach(tileRoot, LookKind::Tile, {sides.begin(), sides.end()}, type, 0, "Tile");
}

Engine::MeshRenderer* AttachSlotLook(Engine::GameObject* slotRoot) {
    return Attach(slotRoot, LookKind::Slot, {}, TileType::Hex_None, 0, "Slot");
}

Engine::MeshRenderer* AttachMarkerLook(Engine::GameObject* markerRoot) {
    return Attach(markerRoot, LookKind::Marker, {}, TileType::Hex_None, 0, "Marker");
}

Engine::MeshRenderer* AttachCloudLook(Engine::GameObject* cloudRoot, int variant) {
    return Attach(cloudRoot, LookKind::Cloud, {}, TileType::Hex_None, variant, "Cloud");
}

Engine::MeshRenderer* AttachBoatLook(Engine::GameObject* boatRoot) {
    return Attach(boatRoot, LookKind::Boat, {}, TileType::Hex_None, 0, "Boat");
}

Engine::MeshRenderer* AttachTrainLook(Engine::GameObject* trainRoot) {
    return Attach(trainRoot, LookKind::Train, {}, TileType::Hex_None, 0, "Train");
}
