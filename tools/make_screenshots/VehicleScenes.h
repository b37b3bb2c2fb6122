#pragma once
#include <filesystem>
#include <glm/vec2.hpp>

// A river of five real river tiles with a boat sent onto it, and a railway of five with a train,
// each run through the frame loop and shot as it sets off and as it goes: river-<n>.png and
// railway-<n>.png under outDir.
bool RenderVehicleScenes(glm::ivec2 size, const std::filesystem::path& outDir);
