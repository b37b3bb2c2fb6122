#include "engine/reflect/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <unordered_map>

namespace Engine {
namespace {

// References by handle; those into the original tree are redirected to the copy.
class CloneRefResolver final : public RefResolver {
public:
    std::unordered_map<const Object*, Object*> copies;

    Json Encode(const Object* target) const override {
        const auto handle = target->GetHandle();
        return Json::array({handle.index, handle.generation});
    }
    Object* Decode(const Json& json, const RefTarget& target, std::string& error) const override {
        ObjectRegistry::Handle handle{json[0].get<uint32_t>(), json[1].get<uint32_t>()};
        Object* original = ObjectRegistry::Resolve(handle);
        auto copy = copies.find(original);
        Object* result = copy != copies.end() ? copy->second : original;
        if (!result || !target.accepts(result)) {
            error = "reference does not fit a " + std::string(target.typeName);
            return nullptr;
        }
        return result;
    }
};

// A component of the original, its copy and their registered type.
struct ComponentPair {
    const Component* from;
    Component* to;
    const TypeInfo* type;
};

// Creates the copy's objects and components, recording original → copy.
GameObject* CopyStructure(const GameObject* original, Transform* parent, CloneRefResolver& refs,
                          std::vector<ComponentPair>& pairs) {
    GameObject* copy = parent ? GameObject::Create(original->name(), parent)
                              : GameObject::CreateInScene(original->name(), World::TemplateStore());
    copy->SetTag(original->tag());
    copy->SetLayer(original->layer());
    const Transform* from = original->transform();
    Transform* to = copy->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    refs.copies[original] = copy;
    refs.copies[from] = to;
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
        refs.copies[component.get()] = made;
        pairs.push_back({component.get(), made, type});
    }
    for (auto& child : original->children()) CopyStructure(child.get(), to, refs, pairs);
    copy->SetActive(original->activeSelf());
    return copy;
}

// Copies the persistent fields one by one through their codecs, in declaration order: no
// object of all fields is built and no field is looked up by name. Stops at the first field
// that does not read, as loading would.
bool CopyFields(const ComponentPair& pair, CodecContext& context) {
    const void* from = pair.type->fromObject(const_cast<Component*>(pair.from));
    void* to = pair.type->fromObject(pair.to);
    if (!from || !to) return context.Fail("object is not a " + pair.type->name);
    for (const FieldInfo& field : pair.type->fields) {
        if (field.flags & kFieldTransient) continue;
        if (!field.read(to, field.write(from, context), context)) return context.FailWithin(pair.type->name + "." + field.name);
    }
    return true;
}

// The copy, complete but inactive, at the root of the template store.
GameObject* BuildInactiveCopy(const GameObject* original) {
    CloneRefResolver refs;
    std::vector<ComponentPair> pairs;
    GameObject* copy = CopyStructure(original, nullptr, refs, pairs);
    copy->SetActive(false);
    for (const ComponentPair& pair : pairs) {
        CodecContext context{&refs, {}};
        if (!CopyFields(pair, context))
            Log::Error("Instantiate: copying " + std::string(pair.from->TypeName()) + " of '" + original->name() + "': " + context.error);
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
