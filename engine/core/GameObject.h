#pragma once
#include "engine/core/Component.h"
#include "engine/core/ReadableTypeName.h"
#include "engine/core/Transform.h"

#include <memory>
#include <typeinfo>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

// A named node of a scene: a Transform, an ordered list of components and children.
class GameObject final : public Object {
public:
    // A new active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // A new object under a parent (local values zero, identity, one).
    static GameObject* Create(std::string name, Transform* parent);
    // A new root object of the given scene (the template store for prefabs).
    static GameObject* CreateInScene(std::string name, Scene* scene);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return *tag_; }
    void SetTag(std::string_view tag);
    int layer() const { return layer_; }
    void SetLayer(int layer);
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Runs Awake/OnEnable or OnDisable down the subtree as its activity changes.
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const;
    // Objects of a loaded scene get lifecycle calls; templates and objects being built do not.
    bool IsLive() const;

    // Path from the scene root, "GameRoot/Canvas/layer02".
    std::string Path() const;

    // Components, in the order they stand on the object (the Transform first).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), TypeNameOf<T>());
        return raw;
    }
    // Attaches a component made elsewhere (the type registry, cloning).
    Component* AddComponent(std::unique_ptr<Component> component, std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        return found;
    }
    // Depth-first from this object; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        GetComponentsInChildren(found, includeInactive);
        return found;
    }
    // The same into found (cleared first), for callers that keep its storage from frame to frame.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        VisitSubtree(includeInactive, [&](const GameObject& object) {
            for (auto& component : object.components_)
                if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
            return true;
        });
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent())
            if (T* found = object->GetComponent<T>()) return found;
        return nullptr;
    }
    // Its storage is an object's own (ObjectMemory): most objects hold one or two components.
    using ComponentList = std::vector<std::unique_ptr<Component>, ObjectMemoryAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }
    // Makes room for as many components and children in all (a copy knows its counts).
    void Reserve(size_t componentCount, size_t childCount) {
        components_.reserve(componentCount);
        children_.reserve(childCount);
    }

    // Hierarchy (also reached through the Transform).
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Finds an active object by name or by path from a scene root ("Camera/Virtual Camera").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Type names: a type registered with reflection supplies its name, others their
    // readable C++ name.
    template <class T>
    static std::string_view TypeNameOf() {
        if constexpr (requires { T::kTypeName; }) return T::kTypeName;
        else return ReadableTypeName(typeid(T));
    }

    ~GameObject() override;

protected:
    void DestroyNow() override;

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string name);

    void Attach(std::unique_ptr<Component> component, std::string_view typeName);
    // Calls visit(object) depth-first while it returns true.
    template <class Visit>
    bool VisitSubtree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (auto& child : children_)
            if (!child->VisitSubtree(includeInactive, visit)) return false;
        return true;
    }

    // The flags and the layer come first so that they sit in Object's tail padding: a board
    // holds a hundred thousand objects.
    bool activeSelf_ = true;
    bool destroying_ = false;  // set while OnDisable/OnDestroy run before deletion
    int layer_ = 0;
    std::string name_;
    const std::string* tag_;   // one shared copy of each tag (see SetTag)
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    GameObject* parent_ = nullptr;
    ComponentList components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

} // namespace Engine
