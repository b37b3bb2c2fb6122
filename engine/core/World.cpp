/*
 * Owns the scenes and drives the lifecycle of the components in them. RefreshActivation compares
 * each object's liveness with what its components have been told and calls Awake, OnEnable or
 * OnDisable to close the gap; waking a behaviour also enlists it for Start and the three update
 * passes. Destruction runs OnDisable, then OnDestroy, and then frees the objects. Hooks are user
 * code that may create, destroy or move objects, so the lists hold Refs that turn null, loops go
 * by index, and flags are set before the hook is called.
 */
#include "engine/core/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OwnedObjects.h"
#include "engine/core/ScratchLease.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Engine {

namespace {

// The persistent and template scenes sit outside the scenes list, so LoadedScenes does not show
// them and UnloadScene refuses them.
struct WorldState {
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", true);
    std::unique_ptr<Scene> templates = std::make_unique<Scene>("Templates", false);
    std::vector<Ref<Behaviour>> pendingStart;
    std::vector<Ref<Behaviour>> updateList;
    std::vector<Ref<Behaviour>> lateUpdateList;
    std::vector<Ref<Behaviour>> fixedUpdateList;
    std::vector<Ref<Object>> pendingDestroy;
};

// Never freed: objects may outlive static destruction order at exit.
WorldState& State() {
    static auto* state = new WorldState();
    return *state;
}

// Parents come before children, so within one refresh a parent's Awake runs before those below it.
void CollectPreOrder(GameObject* object, std::vector<Ref<GameObject>>& out) {
    out.push_back(object);
    for (auto& child : object->children()) CollectPreOrder(child.get(), out);
}

// Children come before their parent, so the deepest objects get OnDisable and OnDestroy first.
void CollectPostOrder(GameObject* object, std::vector<Ref<GameObject>>& out) {
    for (auto& child : object->children()) CollectPostOrder(child.get(), out);
    out.push_back(object);
}

// Calls hook on each live behaviour of the list, dropping dead ones and those whose
// subclass does not override the hook.
template <class Hook>
void RunHookList(std::vector<Ref<Behaviour>>& list, uint8_t hookBit, Hook&& hook) {
    const size_t count = list.size(); // behaviours added during the pass wait a frame
    for (size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = list[i].Get();
        if (behaviour && behaviour->isActiveAndEnabled() && behaviour->HasStarted()) hook(*behaviour);
    }
    // Erased only after the loop, which keeps its indices steady. Inactive or not yet started
    // behaviours stay listed unless SkipsHook rules them out; one dropped here does not return, as
    // behaviours are enlisted only in CallAwake.
    std::erase_if(list, [&](const Ref<Behaviour>& ref) {
        const Behaviour* behaviour = ref.Get();
        return !behaviour || behaviour->SkipsHook(hookBit);
    });
}

} // namespace

Scene* World::CreateScene(std::string name) {
    auto& state = State();
    state.scenes.push_back(std::make_unique<Scene>(std::move(name), true));
    Scene* scene = state.scenes.back().get();
    if (!state.active) state.active = scene;
    return scene;
}

Scene* World::ActiveScene() {
    auto& state = State();
    // Made on demand, so callers get a scene even before one was created or after
    // SetActiveScene(nullptr).
    if (!state.active) CreateScene("Untitled");
    return state.active;
}

void World::SetActiveScene(Scene* scene) { State().active = scene; }

void World::UnloadScene(Scene* scene) {
    auto& state = State();
    if (!scene || scene == state.persistent.get() || scene == state.templates.get()) return;
    while (!scene->roots().empty()) DestroyGameObjectNow(scene->roots().back().get());
    std::erase_if(state.scenes, [&](auto& owned) { return owned.get() == scene; });
    // Unloading the active scene passes the role to the oldest one left, or to none.
    if (state.active == scene) state.active = state.scenes.empty() ? nullptr : state.scenes.front().get();
}

const std::vector<std::unique_ptr<Scene>>& World::LoadedScenes() { return State().scenes; }

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '" + object->name() + "' has a parent");
        return;
    }
    Scene* from = object->scene();
    Scene* persistent = PersistentScene();
    if (!from || from == persistent) return;
    persistent->AddRoot(from->TakeRoot(object));
}

Scene* World::PersistentScene() { return State().persistent.get(); }
Scene* World::TemplateStore() { return State().templates.get(); }

void World::CallAwake(Component* component) {
    // Set before Awake: if Awake activates or reparents something, a nested RefreshActivation must
    // not wake this component again. Queuing comes first too, so this behaviour's Start stands
    // ahead of those that Awake brings in.
    component->awakeCalled_ = true;
    if (auto* behaviour = component->AsBehaviour()) {
        auto& state = State();
        state.pendingStart.push_back(behaviour);
        state.updateList.push_back(behaviour);
        state.lateUpdateList.push_back(behaviour);
        state.fixedUpdateList.push_back(behaviour);
    }
    component->Awake();
}

void World::CallOnEnable(Component* component) {
    // Set first, so NotifyEnabledChanged, when reached from inside OnEnable, sees the flag true
    // and can send the matching OnDisable.
    component->enableNotified_ = true;
    component->OnEnable();
}

void World::CallOnDisable(Component* component) {
    component->enableNotified_ = false;
    component->OnDisable();
}

void World::RefreshActivation(GameObject* root) { RefreshActivation(std::span<GameObject* const>(&root, 1)); }

void World::MoveRootToScene(GameObject* root, Scene* scene) {
    if (!root || !scene || root->parent() || root->scene() == scene) return;
    scene->AddRoot(root->scene()->TakeRoot(root));
}

void World::RefreshActivation(std::span<GameObject* const> roots) {
    // Hooks may call this again from inside, so each level leases its own list. A leased list
    // still holds its previous entries until cleared.
    ScratchLease<std::vector<Ref<GameObject>>> lease;
    std::vector<Ref<GameObject>>& objects = *lease;
    objects.clear();
    for (GameObject* root : roots)
        if (root) CollectPreOrder(root, objects);

    // Leaving: OnDisable for what was enabled, and routines of behaviours stop.
    for (auto& ref : objects) {
        GameObject* object = ref.Get();
        if (!object || object->IsLive()) continue;
        for (size_t i = 0; i < object->components_.size(); ++i) {
            Component* component = object->components_[i].get();
            if (component->enableNotified_) {
                if (auto* behaviour = component->AsBehaviour()) ++behaviour->activationEpoch_;
                CallOnDisable(component);
            }
        }
    }
    // Joining: every Awake first, then every OnEnable. A hook may take its object out of the
    // hierarchy or destroy it, so liveness is asked again after each call.
    auto forEachLiveComponent = [&](auto&& call) {
        for (auto& ref : objects) {
            bool live = ref && ref->IsLive();
            for (size_t i = 0; live && i < ref->components_.size(); ++i)
                if (call(ref->components_[i].get())) live = ref && ref->IsLive();
        }
    };
    // The callback returns true only when a hook ran, which is when liveness must be asked again.
    // Components added to the object by an Awake are reached too, since the size is read on each
    // turn.
    forEachLiveComponent([](Component* component) {
        if (component->awakeCalled_) return false;
        CallAwake(component);
        return true;
    });
    forEachLiveComponent([](Component* component) {
        // A disabled component is woken but gets no OnEnable until NotifyEnabledChanged sends it
        // or a later refresh finds it enabled. One not yet awake, because its object became live
        // after the first pass, is skipped so that Awake still comes first.
        if (!component->awakeCalled_ || !component->enabled_ || component->enableNotified_) return false;
        CallOnEnable(component);
        return true;
    });
}

void World::NotifyEnabledChanged(Component* component) {
    GameObject* object = component->gameObject();
    // Before Awake nothing is sent; the OnEnable pass of RefreshActivation reads enabled_ when the
    // time comes.
    if (!object || !object->IsLive() || !component->awakeCalled_) return;
    if (component->enabled_ && !component->enableNotified_) CallOnEnable(component);
    else if (!component->enabled_ && component->enableNotified_) CallOnDisable(component);
}

void World::RunPendingStarts() {
    auto& state = State();
    // Start may create objects that queue more starts; they run in this pass too. Those still
    // waiting are packed to the front in place, so the list keeps its room from frame to frame.
    size_t waiting = 0;
    for (size_t i = 0; i < state.pendingStart.size(); ++i) {
        Behaviour* behaviour = state.pendingStart[i].Get();
        // Destroyed or already started behaviours are not counted as waiting, so the final resize
        // drops them.
        if (!behaviour || behaviour->startCalled_) continue;
        if (!behaviour->isActiveAndEnabled()) {
            // With A inactive, B ready and C inactive, A stays at 0, B starts, C moves to 1, and
            // the list is cut to 2.
            if (waiting != i) state.pendingStart[waiting] = state.pendingStart[i];
            ++waiting;
            continue;
        }
        behaviour->startCalled_ = true;
        behaviour->Start();
    }
    state.pendingStart.resize(waiting);
}

void World::RunFixedUpdate() {
    RunHookList(State().fixedUpdateList, Behaviour::kFixedUpdateHook, [](Behaviour& b) { b.FixedUpdate(); });
}

void World::RunUpdate() {
    RunHookList(State().updateList, Behaviour::kUpdateHook, [](Behaviour& b) { b.Update(); });
}

void World::RunLateUpdate() {
    RunHookList(State().lateUpdateList, Behaviour::kLateUpdateHook, [](Behaviour& b) { b.LateUpdate(); });
}

void World::ScheduleDestroy(Object* object) { State().pendingDestroy.push_back(Ref<Object>(object)); }

void World::FlushDestroys() {
    auto& state = State();
    // OnDestroy may destroy more; those go in the same flush.
    while (!state.pendingDestroy.empty()) {
        // The batch is taken out first because hooks may push into pendingDestroy, which could
        // invalidate a loop over it. Entries are Refs, so an object freed earlier in the flush is
        // skipped.
        std::vector<Ref<Object>> batch;
        batch.swap(state.pendingDestroy);
        for (auto& ref : batch)
            if (Object* object = ref.Get()) Object::DestroyImmediate(object);
    }
}

void World::DestroyGameObjectNow(GameObject* object) {
    if (!object || object->destroying_) return;
    ScratchLease<std::vector<Ref<GameObject>>> lease;
    std::vector<Ref<GameObject>>& objects = *lease;
    objects.clear();
    CollectPostOrder(object, objects);
    Ref<GameObject> self(object);
    // The whole subtree is marked before the first hook runs, so a nested call for one of its
    // objects returns at once and leaves the work to this one.
    for (auto& ref : objects) ref->destroying_ = true;

    for (auto& ref : objects) {
        // By index: OnDisable runs user code that may add components to this object.
        for (size_t i = 0; ref && i < ref->components_.size(); ++i) {
            Component* component = ref->components_[i].get();
            if (!component->enableNotified_) continue;
            if (auto* behaviour = component->AsBehaviour()) ++behaviour->activationEpoch_;
            CallOnDisable(component);
        }
    }
    for (auto& ref : objects) {
        if (!ref) continue;
        // Only woken components get OnDestroy, so an object that never went live is freed without
        // hooks. This is a second pass so that OnDisable has gone through the whole subtree first.
        for (size_t i = 0; i < ref->components_.size(); ++i)
            if (ref->components_[i]->awakeCalled_) ref->components_[i]->OnDestroy();
    }
    if (!self) return; // a hook destroyed an ancestor, which freed this subtree too
    std::unique_ptr<GameObject> owned;
    if (GameObject* parent = object->parent()) {
        owned = TakeOwned(parent->children_, object);
    } else if (Scene* scene = object->scene()) {
        owned = scene->TakeRoot(object);
    }
    // owned goes out of scope here: the subtree and its components are freed.
}

void World::DestroyComponentNow(Component* component) {
    GameObject* object = component->gameObject();
    if (!object) return;
    if (component == object->transform()) {
        Log::Error("The Transform of '" + object->name() + "' cannot be destroyed alone; destroy its GameObject");
        return;
    }
    // OnDisable or OnDestroy may destroy this same component; the Ref shows that, and neither
    // component nor object is touched afterwards.
    Ref<Component> ref(component);
    if (component->enableNotified_) {
        if (auto* behaviour = component->AsBehaviour()) ++behaviour->activationEpoch_;
        CallOnDisable(component);
    }
    if (ref && component->awakeCalled_) component->OnDestroy();
    if (!ref) return;
    // Erasing the owning pointer frees the component, so this must stay last.
    std::erase_if(object->components_, [&](auto& owned) { return owned.get() == component; });
}

void World::Reset() {
    auto& state = State();
    while (!state.scenes.empty()) UnloadScene(state.scenes.back().get());
    while (!state.persistent->roots().empty()) DestroyGameObjectNow(state.persistent->roots().back().get());
    while (!state.templates->roots().empty()) DestroyGameObjectNow(state.templates->roots().back().get());
    state.active = nullptr;
    // The lists are cleared last because hooks run by the unloading above can still add entries.
    // The persistent and template scenes themselves stay, only emptied.
    state.pendingStart.clear();
    state.updateList.clear();
    state.lateUpdateList.clear();
    state.fixedUpdateList.clear();
    state.pendingDestroy.clear();
}

} // namespace Engine
