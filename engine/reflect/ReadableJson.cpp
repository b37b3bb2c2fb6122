/*
 * Describes a referenced object to a reader by its type name and path, and refuses to turn such a
 * description back into an object.
 */
#include "engine/reflect/ReadableJson.h"

#include "engine/core/GameObject.h"

namespace Engine {

Json ReadableRefResolver::Encode(const Object* target) const {
    if (const auto* object = dynamic_cast<const GameObject*>(target))
        return Json{{"type", "GameObject"}, {"path", object->Path()}};
    if (const auto* component = dynamic_cast<const Component*>(target)) {
        const GameObject* owner = component->gameObject();
        return Json{{"type", std::string(component->TypeName())}, {"path", owner ? owner->Path() : ""}};
    }
    // A null target also ends here, since dynamic_cast of null gives null.
    return nullptr;
}

Object* ReadableRefResolver::Decode(const Json&, const RefTarget&, std::string& error) const {
    error = "readable references are not read back";
    return nullptr;
}

} // namespace Engine
