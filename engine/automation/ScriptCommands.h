#pragma once
#include "engine/automation/ScriptRunner.h"

#include <functional>
#include <glm/vec2.hpp>

namespace Engine {

// The engine's own script commands: wait, frames, press, move, release, tap, drag, date,
// dump, quit. screenSize gives the frame size in pixels: scripts count pixels from the
// top-left, input from the bottom-left.
void RegisterEngineScriptCommands(ScriptRunner& runner, std::function<glm::ivec2()> screenSize);

// A task that runs the steps one per frame, in order.
ScriptRunner::FrameTask StepsTask(std::vector<std::function<void()>> steps);

// Number parsing shared by command handlers; false when the word is not a number.
bool ParseScriptFloat(const std::string& word, float& value);
bool ParseScriptInt(const std::string& word, int& value);
// The COUNT numbers after a command's name; false (with the error) for another count or a non-number.
bool ReadScriptFloats(const std::vector<std::string>& words, size_t count, std::vector<float>& out, std::string& error);

} // namespace Engine
