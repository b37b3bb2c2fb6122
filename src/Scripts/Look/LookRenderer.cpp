/*
 * Puts the mesh that belongs to a saved look kind on the object's MeshRenderer. Awake runs Apply,
 * which finds or adds the renderer, sets its shadow flags from the kind and hands it whatever
 * ResolveMesh picks. A later change to the fields does not reach the renderer until Apply runs
 * again.
 */
#include "src/Scripts/Look/LookRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/Scripts/Look/LookMeshes.h"
#include "src/Scripts/Look/TileMeshFactory.h"

#include <algorithm>
#include <string>

LookRenderer::LookRenderer(LookKind kind, std::vector<SideType> sides, TileType tileType, int variant)
    : kind(kind), sides(std::move(sides)), tileType(tileType), variant(variant) {}

void LookRenderer::Awake() {
    Apply();
}

std::shared_ptr<Engine::Mesh> LookRenderer::ResolveMesh() const {
    switch (kind) {
    case LookKind::Tile: {
        // The list's length is free, while the copy below writes into a fixed array of six: a
        // longer list would run past its end, a shorter one would leave sides at their default.
        if (sides.size() != Look::SideTerrains{}.size()) {
            Engine::Log::Warning("LookRenderer on '" + gameObject()->name() +
                                 "': a tile needs 6 sides, it has " + std::to_string(sides.size()));
            return nullptr;
        }
        Look::SideTerrains terrains{};
        std::copy(sides.begin(), sides.end(), terrains.begin());
        return TileMeshFactory::Shared().MeshFor(terrains, tileType);
    }
    case LookKind::Slot:
        return Look::SlotMesh();
    case LookKind::Marker:
        return Look::MarkerMesh();
    case LookKind::Cloud:
        return Look::CloudMesh(variant);
    case LookKind::Boat:
        return Look::BoatMesh();
    case LookKind::Train:
        return Look::TrainMesh();
    case LookKind::Smoke:
        return Look::SmokeMesh();
    case LookKind::TrayShelf:
        return Look::TrayShelfMesh();
    }
    // Reached when kind holds a number without a case, such as 8; Apply then sets a null mesh.
    Engine::Log::Warning("LookRenderer on '" + gameObject()->name() + "': unknown kind " +
                         std::to_string(static_cast<int>(kind)));
    return nullptr;
}

Engine::MeshRenderer* LookRenderer::Apply() {
    auto* renderer = gameObject()->GetComponent<Engine::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<Engine::MeshRenderer>();
    // Markers glow, and clouds, smoke and the tray's shelf float: none darkens what lies below.
    const bool airborne = kind == LookKind::Cloud || kind == LookKind::Smoke || kind == LookKind::TrayShelf;
    renderer->SetCastsShadows(kind != LookKind::Slot && kind != LookKind::Marker && !airborne);
    renderer->SetReceivesShadows(kind != LookKind::Marker && !airborne);
    renderer->SetMesh(ResolveMesh());
    return renderer;
}
