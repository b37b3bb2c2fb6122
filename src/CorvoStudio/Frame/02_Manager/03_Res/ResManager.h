#pragma once
#include "engine/assets/AssetDatabase.h"
#include "engine/run/Scheduler.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"

#include <functional>
#include <string_view>
#include <vector>

namespace CorvoStudio::Frame::_02_Manager {

// Assets by path inside the built-in asset folder ("prefabs/HexSlot", no extension), at
// once or in the background. The parent arguments are accepted and not used: a loaded
// asset is returned as it is, nothing is placed in the scene.
class ResManager final : public ManagerBase<ResManager> {
public:
    static constexpr std::string_view kTypeName = "ResManager";

    // The asset of type T at path, or null (a missing asset is logged by the asset folder).
    template <class T>
    T* Load(std::string_view path, Engine::Transform* /*parent*/ = nullptr) {
        return Engine::AssetDatabase::Load<T>(path);
    }
    // Every asset of type T in the folder or file at path.
    template <class T>
    std::vector<T*> LoadAll(std::string_view path) {
        std::vector<T*> found;
        for (Engine::Object* object : Engine::AssetDatabase::LoadAll(path))
            if (T* typed = dynamic_cast<T*>(object)) found.push_back(typed);
        return found;
    }
    // callBack later receives the asset as a T, or null when there is none or it is another type.
    template <class T>
    void LoadAsync(std::string path, std::function<void(T*)> callBack = {}, Engine::Transform* /*parent*/ = nullptr) {
        Engine::Scheduler::Start(this, DoLoadAsync<T>(std::move(path), std::move(callBack)));
    }
    // callBack runs once every asset nothing live refers to has been freed.
    void UnloadUnusedAssets(std::function<void()> callBack = {});

private:
    template <class T>
    Engine::Routine DoLoadAsync(std::string path, std::function<void(T*)> callBack) {
        auto request = Engine::AssetDatabase::LoadAsync(std::move(path));
        Engine::WaitUntil loaded{[request] { return request->operation->isDone(); }};
        co_await loaded; // NOLINT(bugprone-use-after-move): clang-tidy 14 misreads the coroutine frame; path is not used again
        if (callBack) callBack(dynamic_cast<T*>(request->result.Get()));
    }
    Engine::Routine DoUnloadUnusedAssets(std::function<void()> callBack);
};

} // namespace CorvoStudio::Frame::_02_Manager
