/*
 * Loads scenes from JSON in three steps: read the file, build the objects outside any live scene,
 * then swap them in. A direct load runs the steps within the call, a plain load runs them together
 * at the start of a frame, and an asynchronous load takes one step per frame. Queued loads share
 * one list and one frame hook, which exists only while there is work. Old scenes are unloaded in
 * the last step, so a load that fails earlier leaves them in place.
 */
#include "engine/assets/SceneManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/run/FrameLoop.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace Engine {
namespace {

constexpr std::string_view kSceneSuffix = ".scene.json";

// A scene on its way in: read, then built (not live), then swapped in.
struct PendingLoad {
    std::string name;
    SceneManager::LoadMode mode;
    AsyncOperationPtr operation;
    std::optional<Json> json{};
    // Built roots wait here between frames. They are held as Ref, so one that has been destroyed
    // meanwhile is skipped when the scene is activated.
    std::vector<Ref<GameObject>> roots{};
    bool allAtOnce = false; // a plain load: everything in the next frame
    // The next step to run: 0 reads, 1 builds, anything higher activates.
    int stage = 0;
};

struct State {
    std::vector<PendingLoad> pending;
    int hook = 0;
};

State& S() {
    static State state;
    return state;
}

void DestroyAll(const std::vector<Ref<GameObject>>& roots) {
    for (const auto& root : roots)
        if (root) Object::DestroyImmediate(root.Get());
}

// Returns false so that a caller can log and leave in one statement.
bool Fail(const std::string& name, const std::string& why) {
    Log::Error("scene: cannot load \"" + name + "\": " + why);
    return false;
}

bool ReadScene(PendingLoad& load) {
    std::string error;
    load.json = AssetDatabase::ReadJson("scenes/" + load.name, kSceneSuffix, error);
    if (!load.json) return Fail(load.name, error);
    if (!load.json->is_object() || !load.json->contains("roots") || !(*load.json)["roots"].is_array())
        return Fail(load.name, "a scene needs a \"roots\" array");
    return true;
}

// Builds every root before any field is read, because a field may refer to an object under another
// root. Any failure destroys the roots built so far.
bool BuildScene(PendingLoad& load) {
    std::string error;
    TreeBuilder builder(AssetDatabase::PrefabSource());
    std::vector<GameObject*> roots;
    for (const Json& node : (*load.json)["roots"]) {
        GameObject* root = builder.Build(node, nullptr, error);
        if (!root) {
            DestroyAll(load.roots);
            return Fail(load.name, error);
        }
        roots.push_back(root);
        load.roots.emplace_back(root);
    }
    auto refs = TreeRefResolver::ForScene(roots);
    AssetDatabase::AttachAssetLookups(refs);
    if (!builder.ReadFields(refs, error)) {
        DestroyAll(load.roots);
        return Fail(load.name, error);
    }
    return true;
}

Scene* ActivateScene(PendingLoad& load) {
    if (load.mode == SceneManager::LoadMode::Single) {
        // Copied into a separate list first, so that unloading does not disturb the list being
        // walked.
        std::vector<Scene*> old;
        for (auto& scene : World::LoadedScenes()) old.push_back(scene.get());
        for (Scene* scene : old) World::UnloadScene(scene);
    }
    Scene* scene = World::CreateScene(load.name);
    std::vector<GameObject*> roots;
    for (auto& root : load.roots)
        if (root) {
            World::MoveRootToScene(root.Get(), scene);
            roots.push_back(root.Get());
        }
    World::SetActiveScene(scene);
    // Comes last, when all roots are in place and the scene is the active one, so activation meets
    // the complete scene.
    World::RefreshActivation(roots);
    return scene;
}

// One stage of every pending load per frame.
void StepPendingLoads() {
    auto& pending = S().pending;
    std::vector<PendingLoad> loads;
    // The list is emptied before the work starts, so a load requested while a scene activates
    // joins the new list and runs in a later frame.
    loads.swap(pending);
    for (PendingLoad& load : loads) {
        if (load.allAtOnce) {
            if (ReadScene(load) && BuildScene(load)) ActivateScene(load);
            // Finished on success and failure alike, so nobody waits on a load that has ended.
            load.operation->Finish();
            continue;
        }
        bool ok = true;
        // Over three frames a load reports 0.3, then 0.6, then finishes. The last case uses
        // continue to skip the requeueing below.
        switch (load.stage++) {
        case 0: ok = ReadScene(load); load.operation->Report(0.3f); break;
        case 1: ok = BuildScene(load); load.operation->Report(0.6f); break;
        default: ActivateScene(load); load.operation->Finish(); continue;
        }
        if (ok) pending.push_back(std::move(load));
        else load.operation->Finish(); // a failed load is done; the old scene stays
    }
    // Checked after the loop, so loads that were requeued or newly requested keep the hook.
    if (pending.empty() && S().hook) {
        FrameLoop::RemovePhaseHook(S().hook);
        S().hook = 0;
    }
}

void Enqueue(PendingLoad load) {
    S().pending.push_back(std::move(load));
    if (!S().hook) S().hook = FrameLoop::AddPhaseHook(FrameLoop::Phase::FrameStart, StepPendingLoads);
}

} // namespace

// Bypasses the queue and the frame hook. Null means reading or building failed, before any loaded
// scene was touched.
Scene* SceneManager::LoadSceneNow(std::string_view name, LoadMode mode) {
    PendingLoad load{std::string(name), mode, std::make_shared<AsyncOperation>()};
    if (!ReadScene(load) || !BuildScene(load)) return nullptr;
    return ActivateScene(load);
}

void SceneManager::LoadScene(std::string name, LoadMode mode) {
    PendingLoad load{std::move(name), mode, std::make_shared<AsyncOperation>()};
    load.allAtOnce = true;
    Enqueue(std::move(load));
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string name, LoadMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    Enqueue(PendingLoad{std::move(name), mode, operation});
    return operation;
}

// Looks only for the file, so a scene whose content is broken still counts. A name that Resolve
// refuses gives false.
bool SceneManager::SceneExists(std::string_view name) {
    const auto file = AssetDatabase::Resolve("scenes/" + std::string(name), kSceneSuffix);
    return file && std::filesystem::exists(*file);
}

void SceneManager::Reset() {
    // Roots that are built but not yet activated have not been moved to a scene, so they are
    // destroyed here.
    for (PendingLoad& load : S().pending) DestroyAll(load.roots);
    S().pending.clear();
    if (S().hook) FrameLoop::RemovePhaseHook(S().hook);
    S().hook = 0;
}

} // namespace Engine
