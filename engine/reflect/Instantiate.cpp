#include "engine/reflect/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/ScratchLease.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <vector>

namespace Engine {
namespace {

// A component of the original, its copy and their registered type.
struct ComponentPair {
    const Component* from;
    Component* to;
    const TypeInfo* type;
};

// What building one copy collects. Kept from copy to copy, so that a copy allocates little
// beyond its own objects.
struct CloneScratch {
    CloneRemap remap;
    std::vector<ComponentPair> pairs;
};

// Creates the copy's objects and components, recording original → copy.
GameObject* CopyStructure(const GameObject* original, Transform* parent, CloneScratch& scratch) {
    GameObject* copy = parent ? GameObject::Create(original->name(), parent)
                              : GameObject::CreateInScene(original->name(), World::TemplateStore());
    copy->Reserve(original->components().size(), original->children().size());
    copy->SetTag(original->tag());
    copy->SetLayer(original->layer());
    const Transform* from = original->transform();
    Transform* to = copy->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    scratch.remap.Add(original, copy);
    scratch.remap.Add(from, to);
    for (auto& component : original->components()) {
        if (component.get() == from) continue;
        const TypeInfo* type = TypeRegistry::FindFor(*component);
        if (!type || !type->createComponent) {
            Log::Error("Instantiate: component " + std::string(component->TypeName()) + " of '" + original->name()
                       + "' is not a registered type and is left out of the copy");
            continue;
        }
        Component* made = copy->AddComponent(type->createComponent(), type->name);
        made->SetEnabled(component->enabled());
        scratch.remap.Add(component.get(), made);
        scratch.pairs.push_back({component.get(), made, type});
    }
    for (auto& child : original->children()) CopyStructure(child.get(), to, scratch);
    copy->SetActive(original->activeSelf());
    return copy;
}

// Copies the persistent fields one by one, in declaration order: values by assignment,
// references remapped, no JSON but for types that know no other way. Stops at the first
// field that does not copy, as loading would.
bool CopyFields(const ComponentPair& pair, CopyContext& context) {
    const void* from = pair.type->fromObject(const_cast<Component*>(pair.from));
    void* to = pair.type->fromObject(pair.to);
    if (!from || !to) return context.codec.Fail("object is not a " + pair.type->name);
    for (const FieldInfo& field : pair.type->fields) {
        if (field.flags & kFieldTransient) continue;
        if (!field.copy(from, to, context)) return context.codec.FailWithin(pair.type->name + "." + field.name);
    }
    return true;
}

// The copy, complete but inactive, at the root of the template store.
GameObject* BuildInactiveCopy(const GameObject* original) {
    // A component's constructor may clone while this copy is built: that copy gets its own.
    ScratchLease<CloneScratch> lease;
    CloneScratch& scratch = *lease;
    scratch.remap.Clear();
    scratch.pairs.clear();
    GameObject* copy = CopyStructure(original, nullptr, scratch);
    copy->SetActive(false);
    scratch.remap.Seal();
    for (const ComponentPair& pair : scratch.pairs) {
        CopyContext context{scratch.remap};
        if (!CopyFields(pair, context))
            Log::Error("Instantiate: copying " + std::string(pair.from->TypeName()) + " of '" + original->name()
                       + "': " + context.codec.error);
    }
    return copy;
}

// Brings a parented or root copy to life: roots join the active scene.
GameObject* Activate(const GameObject* original, GameObject* copy) {
    if (!copy->parent()) World::MoveRootToScene(copy, World::ActiveScene());
    copy->SetActive(original->activeSelf());
    return copy;
}

} // namespace

GameObject* CloneIntoTemplateStore(const GameObject* original) {
    if (!original) return nullptr;
    GameObject* copy = BuildInactiveCopy(original);
    copy->SetActive(original->activeSelf());
    return copy;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool keepWorldPose) {
    if (!original) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    GameObject* copy = BuildInactiveCopy(original);
    Transform* to = copy->transform();
    if (!parent || keepWorldPose) {
        to->SetLocalPosition(original->transform()->position());
        to->SetLocalRotation(original->transform()->rotation());
        to->SetLocalScale(original->transform()->lossyScale());
    }
    if (parent) to->SetParent(parent, keepWorldPose);
    return Activate(original, copy);
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original is missing");
        return nullptr;
    }
    GameObject* copy = BuildInactiveCopy(original);
    Transform* to = copy->transform();
    if (parent) to->SetParent(parent, false);
    to->SetPosition(position);
    to->SetRotation(rotation);
    return Activate(original, copy);
}

} // namespace Engine
