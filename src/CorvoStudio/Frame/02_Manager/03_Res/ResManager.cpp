/*
 * Frees unused assets in the background: the public call starts a routine on this manager that
 * checks progress once per frame, then runs the callback if one was given.
 */
#include "src/CorvoStudio/Frame/02_Manager/03_Res/ResManager.h"

namespace CorvoStudio::Frame::_02_Manager {

void ResManager::UnloadUnusedAssets(std::function<void()> callBack) {
    Engine::Scheduler::Start(this, DoUnloadUnusedAssets(std::move(callBack)));
}

Engine::Routine ResManager::DoUnloadUnusedAssets(std::function<void()> callBack) {
    Engine::AsyncOperationPtr operation = Engine::AssetDatabase::UnloadUnusedAssets();
    while (operation->progress() < 1.0f) co_await Engine::NextFrame{};
    if (callBack) callBack();
}

} // namespace CorvoStudio::Frame::_02_Manager
