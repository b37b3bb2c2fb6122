#pragma once
#include "engine/render/Mesh.h"

#include <memory>

// The board's other low-poly meshes, each built once and shared by every object that shows it.
// All stand on y = 0 around the y axis; vehicles face +z.
namespace Look {

inline constexpr int kCloudVariantCount = 3;
// The tray's shelf: a card this wide and tall in its own x-y plane, centred on its origin and
// facing -z (towards a camera it hangs in front of).
inline constexpr float kTrayShelfWidth = 4.3f;
inline constexpr float kTrayShelfHeight = 1.75f;

// A pale hexagonal plate with a bright rim, the size of a tile cell.
std::shared_ptr<Engine::Mesh> SlotMesh();
// A glowing star on a short pin, marking a pair of matching sides.
std::shared_ptr<Engine::Mesh> MarkerMesh();
// The card behind the three tray tiles, with a soft darker edge below it.
std::shared_ptr<Engine::Mesh> TrayShelfMesh();
// A puffy cloud about a unit across; variants outside 0..kCloudVariantCount-1 wrap (warned).
std::shared_ptr<Engine::Mesh> CloudMesh(int variant);
// A puff of smoke of radius 1 around the origin; the particle effect scales it.
std::shared_ptr<Engine::Mesh> SmokeMesh();
// Sized for a river channel; its waterline at y = 0.
std::shared_ptr<Engine::Mesh> BoatMesh();
// A small steam engine sized for the track; its wheels on y = 0 (the rail top).
std::shared_ptr<Engine::Mesh> TrainMesh();

} // namespace Look
