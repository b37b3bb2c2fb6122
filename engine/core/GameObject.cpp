/*
 * Builds the object tree and answers questions about it. A parent owns its children and an object
 * owns its components, so the raw pointers handed out last only as long as that owner keeps them.
 * Activity, scene and path are not stored but worked out by walking the parent_ links upwards.
 * Changes that can wake or silence objects store the new state first and then call
 * World::RefreshActivation. Searches run down from the roots of the loaded scenes, then of the
 * persistent scene, and skip inactive branches.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <unordered_set>

namespace Engine {

namespace {

// Each tag once for the process: objects point at their tag's copy. Tags come from a small set
// (the scene's, the prefabs' and the code's), so the set stays small; never freed, as objects
// may outlive static destruction at exit.
const std::string& SharedTag(std::string_view tag) {
    static auto* tags = new std::unordered_set<std::string>();
    // emplace keeps an equal string that is already there, and set nodes do not move on a rehash,
    // so the reference stays good as the set grows.
    return *tags->emplace(tag).first;
}

const std::string& Untagged() {
    static const std::string& untagged = SharedTag("Untagged");
    return untagged;
}

} // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), tag_(&Untagged()) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    // The object has neither parent nor scene yet, so IsLive() is false inside Attach and no
    // activation runs from the constructor.
    Attach(std::move(transform), "Transform");
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return CreateInScene(std::move(name), World::ActiveScene()); }

GameObject* GameObject::CreateInScene(std::string name, Scene* scene) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    scene->AddRoot(std::move(object));
    if (raw->IsLive()) World::RefreshActivation(raw); // a newborn outside a live scene has nothing to wake
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (!parent) return Create(std::move(name));
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    GameObject* parentObject = parent->gameObject();
    // IsLive() below reaches the scene through this link; scene_ itself stays null on a child.
    raw->parent_ = parentObject;
    parentObject->children_.push_back(std::move(object));
    if (raw->IsLive()) World::RefreshActivation(raw);
    return raw;
}

void GameObject::SetTag(std::string_view tag) {
    if (*tag_ != tag) tag_ = &SharedTag(tag);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject '" + name_ + "': layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    transform()->ReportChangeToWatchers(); // physics files colliders by layer
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object; object = object->parent_)
        if (!object->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::RefreshActivation(this);
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

// One walk up checks every activeSelf_ and ends at the root, whose scene_ decides. destroying_ is
// read from this object alone, not from its parents.
bool GameObject::IsLive() const {
    const GameObject* root = this;
    for (const GameObject* object = this; object; object = object->parent_) {
        if (!object->activeSelf_) return false;
        root = object;
    }
    return root->scene_ && root->scene_->IsLive() && !destroying_;
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Grows from the right: "layer02", then "Canvas/layer02", then "GameRoot/Canvas/layer02".
    for (const GameObject* object = parent_; object; object = object->parent_) path = object->name_ + "/" + path;
    return path;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, std::string_view typeName) {
    Component* raw = component.get();
    Attach(std::move(component), typeName);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::string_view typeName) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->SetTypeName(typeName);
    components_.push_back(std::move(component));
    // The owner and type name are set and the component is in the list before activation is
    // refreshed, so lifecycle hooks can rely on them.
    if (IsLive()) World::RefreshActivation(this);
}

namespace {

GameObject* FindByName(const GameObject& object, std::string_view name) {
    if (!object.activeSelf()) return nullptr;
    if (object.name() == name) return const_cast<GameObject*>(&object);
    for (auto& child : object.children())
        if (GameObject* found = FindByName(*child, name)) return found;
    return nullptr;
}

// visit returns false to stop; that return leaves both loops and skips the persistent scene too.
template <class Visit>
void ForEachLiveRoot(Visit&& visit) {
    for (auto& scene : World::LoadedScenes())
        for (auto& root : scene->roots())
            if (!visit(*root)) return;
    for (auto& root : World::PersistentScene()->roots())
        if (!visit(*root)) return;
}

} // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        ForEachLiveRoot([&](const GameObject& root) {
            found = FindByName(root, nameOrPath);
            return found == nullptr;
        });
        return found;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    // For "Camera/Virtual Camera" the slash is at 6, so rootName is "Camera" and rest is "Virtual
    // Camera".
    const std::string_view rest = nameOrPath.substr(slash + 1);
    ForEachLiveRoot([&](const GameObject& root) {
        // True moves on to the next root, so a second root of the same name is tried when the
        // first does not hold the path.
        if (root.name() != rootName || !root.activeSelf()) return true;
        Transform* child = root.transform()->Find(rest);
        // The root's own flag says nothing of the objects between it and the child, so the whole
        // chain is checked.
        if (child && child->gameObject()->activeInHierarchy()) found = child->gameObject();
        return found == nullptr;
    });
    return found;
}

namespace {
void CollectTagged(const GameObject& object, std::string_view tag, std::vector<GameObject*>& found, bool firstOnly) {
    // With firstOnly, the siblings still to be visited return here once a match is in found, which
    // ends the search early.
    if (!object.activeSelf() || (firstOnly && !found.empty())) return;
    if (object.CompareTag(tag)) found.push_back(const_cast<GameObject*>(&object));
    for (auto& child : object.children()) CollectTagged(*child, tag, found, firstOnly);
}
} // namespace

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    ForEachLiveRoot([&](const GameObject& root) {
        CollectTagged(root, tag, found, true);
        return found.empty();
    });
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    ForEachLiveRoot([&](const GameObject& root) {
        CollectTagged(root, tag, found, false);
        return true;
    });
    return found;
}

void GameObject::DestroyNow() { World::DestroyGameObjectNow(this); }

} // namespace Engine
