#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class Scene;

// The process's scenes and the lifecycle bookkeeping behind them. The frame loop calls
// its Run* steps in order; GameObject and Component call the rest.
class World {
public:
    // Scenes.
    static Scene* CreateScene(std::string name);
    static Scene* ActiveScene();
    static void SetActiveScene(Scene* scene);
    // Destroys every object of the scene now (OnDisable, OnDestroy) and forgets it.
    static void UnloadScene(Scene* scene);
    static const std::vector<std::unique_ptr<Scene>>& LoadedScenes();
    // Moves a root object to the scene that survives scene changes.
    static void DontDestroyOnLoad(GameObject* object);
    static Scene* PersistentScene();
    // Templates (prefabs) and objects under construction live here, never live.
    static Scene* TemplateStore();

    // Lifecycle, after an object joined a scene, changed activity or parent: Awake on
    // every newly live component of the subtree, then OnEnable; OnDisable on those no
    // longer live.
    static void RefreshActivation(GameObject* root);
    // The same over several trees at once (a loaded scene): every Awake of all of them
    // before any OnEnable.
    static void RefreshActivation(std::span<GameObject* const> roots);
    // Moves a root object to another scene's roots, without lifecycle calls.
    static void MoveRootToScene(GameObject* root, Scene* scene);

    // Frame steps, in the order the frame loop calls them.
    static void RunPendingStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void ScheduleDestroy(Object* object);
    static void FlushDestroys();

    // Destroys everything and starts over with one empty active scene (tests, shutdown).
    static void Reset();

private:
    friend class Component;
    friend class GameObject;
    static void NotifyEnabledChanged(Component* component);
    static void DestroyGameObjectNow(GameObject* object);
    static void DestroyComponentNow(Component* component);
    static void CallAwake(Component* component);
    static void CallOnEnable(Component* component);
    static void CallOnDisable(Component* component);
};

} // namespace Engine
