/*
 * Resets the engine's services one after another, stopping tweens and pending scene loads before
 * the world they could act on is torn down.
 */
#include "engine/automation/EngineReset.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/run/FrameLoop.h"
#include "engine/tween/TweenRunner.h"

namespace Engine {

void ResetEngineState() {
    TweenRunner::KillAll();
    SceneManager::Reset();
    FrameLoop::Reset();
    // Objects and assets go while the device is open, because AudioClip and AudioSource skip
    // deleting their OpenAL names once it is closed.
    World::Reset();
    AssetDatabase::Reset();
    Time::Reset();
    Clock::ResetToSystem();
    Random::Reset();
    Input::Reset();
    Application::Reset();
    // Last: the sources and clips let go of their OpenAL names above.
    AudioDevice::Close();
}

} // namespace Engine
