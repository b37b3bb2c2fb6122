#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <string_view>

namespace Engine {

class Behaviour;
class GameObject;
class Transform;

// Something attached to a GameObject. Hooks run on the main thread.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    // Runs OnEnable/OnDisable at once when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy of a live scene.
    bool isActiveAndEnabled() const;

    // This component as a Behaviour, or null: the lifecycle asks it of every component.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    // The registered type name ("HexTile"); set when the component is attached.
    std::string_view TypeName() const { return {typeNameData_, typeNameLength_}; }

    // Once, when the component first becomes part of an active hierarchy.
    virtual void Awake() {}
    // Each time the component becomes enabled and active, after Awake.
    virtual void OnEnable() {}
    // Each time it stops being enabled and active, and before OnDestroy.
    virtual void OnDisable() {}
    // When the component or its object is destroyed, if Awake ran.
    virtual void OnDestroy() {}

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class World;
    void SetTypeName(std::string_view typeName);

    // The flags and the name's length come first so that they sit in Object's tail padding: a
    // board holds hundreds of thousands of components.
    bool enabled_ = true;
    bool awakeCalled_ = false;
    bool enableNotified_ = false;
    uint32_t typeNameLength_ = 0;
    GameObject* gameObject_ = nullptr;
    const char* typeNameData_ = ""; // static storage: a registered type's name
};

} // namespace Engine
