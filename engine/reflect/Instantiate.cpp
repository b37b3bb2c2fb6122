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

// Creates the copy's objects and components, recording original → copy.
GameObject* CopyStructure(const GameObject* original, Transform* parent, CloneRefResolver& refs,
                          std::vector<std::pair<const Component*, Component*>>& pairs) {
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
        pairs.emplace_back(component.get(), made);
    }
    for (auto& child : original->children()) CopyStructure(child.get(), to, refs, pairs);
    copy->SetActive(original->activeSelf());
    return copy;
}

// The copy, complete but inactive, at the root of the template store.
GameObject* BuildInactiveCopy(const GameObject* original) {
    CloneRefResolver refs;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* copy = CopyStructure(original, nullptr, refs, pairs);
    copy->SetActive(false);
    for (auto& [from, to] : pairs) {
        CodecContext context{&refs, {}};
        Json fields = WriteComponentFields(*from, context);
        if (!ReadComponentFields(*to, fields, context))
            Log::Error("Instantiate: copying " + std::string(from->TypeName()) + " of '" + original->name() + "': " + context.error);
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
