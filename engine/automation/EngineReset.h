#pragma once

namespace Engine {

// Returns every per-process engine service to its starting state: tweens, pending scene
// loads, frame-loop hooks and timed work, every scene and object, loaded assets, time, the
// local clock (back to the system's), the random source (unseeded), input and the audio
// output. For shutdown and for tests and tools that boot the game more than once. Services
// installed with an explicit Install (tweens, UI) are installed again by the caller.
void ResetEngineState();

} // namespace Engine
