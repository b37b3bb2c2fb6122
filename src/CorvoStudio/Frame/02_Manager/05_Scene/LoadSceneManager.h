#pragma once
#include "engine/run/Scheduler.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <functional>
#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// Scenes by name, at once or in the background with progress events on the bus.
class LoadSceneManager final : public ManagerBase<LoadSceneManager> {
public:
    static constexpr std::string_view kTypeName = "LoadSceneManager";

    // Asks for the scene to replace the current one (at the next frame), then runs
    // callBack at once, without waiting for it.
    void LoadScene(std::string sceneName, std::function<void()> callBack = {});
    // Loads in the background: "LoadingSceneProgress" (float, 0 to 1) this frame and every
    // frame while not done, then "LoadSceneSucceed", then callback.
    void LoadSceneAsync(std::string sceneName, std::function<void()> callback = {});

private:
    Engine::Routine DoLoadSceneAsync(std::string sceneName, std::function<void()> callback);
};

} // namespace CorvoStudio::Frame::_02_Manager
