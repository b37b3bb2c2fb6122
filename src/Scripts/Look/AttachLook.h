#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "src/Scripts/HexTile.h"

#include <array>

// Dressing objects with their low-poly looks. Each adds (or reuses) a child "Look" of the
// object with a LookRenderer and a MeshRenderer drawing the shared mesh, and returns that
// renderer; null, with an error, when the object is missing. Works on templates as well as
// live objects: clones get their mesh back from the LookRenderer.
Engine::MeshRenderer* AttachTileLook(Engine::GameObject* tileRoot, const std::array<SideType, 6>& sides,
                                     TileType type);
Engine::MeshRenderer* AttachSlotLook(Engine::GameObject* slotRoot);
Engine::MeshRenderer* AttachMarkerLook(Engine::GameObject* markerRoot);
Engine::MeshRenderer* AttachCloudLook(Engine::GameObject* cloudRoot, int variant);
Engine::MeshRenderer* AttachBoatLook(Engine::GameObject* boatRoot);
Engine::MeshRenderer* AttachTrainLook(Engine::GameObject* trainRoot);
