/*
 * Changes scenes at once or in the background. The immediate way calls the engine and then the
 * callback, raising no events itself. The background way starts a routine on this manager that
 * sends progress over the event bus each frame, then raises the success event and runs the
 * callback last.
 */
#include "src/CorvoStudio/Frame/02_Manager/05_Scene/LoadSceneManager.h"

#include "engine/assets/SceneManager.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"

namespace CorvoStudio::Frame::_02_Manager {

using _01_Base::GameConst;

void LoadSceneManager::LoadScene(std::string sceneName, std::function<void()> callBack) {
    Engine::SceneManager::LoadScene(std::move(sceneName));
    if (callBack) callBack();
}

void LoadSceneManager::LoadSceneAsync(std::string sceneName, std::function<void()> callback) {
    Engine::Scheduler::Start(this, DoLoadSceneAsync(std::move(sceneName), std::move(callback)));
}

Engine::Routine LoadSceneManager::DoLoadSceneAsync(std::string sceneName, std::function<void()> callback) {
    Engine::AsyncOperationPtr operation = Engine::SceneManager::LoadSceneAsync(std::move(sceneName));
    while (!operation->isDone()) {
        // Fetched anew each frame, since the bus may be gone after a wait; loading goes on without
        // it.
        if (EventManager* events = EventManager::Instance())
            events->EventTrigger<float>(GameConst::LoadingSceneProgress, operation->progress());
        co_await Engine::NextFrame{};
    }
    // The loop ends without a final progress event, so listeners should take this event, not a
    // progress of 1, as the end.
    if (EventManager* events = EventManager::Instance()) events->EventTrigger(GameConst::LoadSceneSucceed);
    if (callback) callback();
}

} // namespace CorvoStudio::Frame::_02_Manager
