/*
 * Keeps the process-wide table of types by name and moves an object's fields to and from JSON
 * through it. Register in the header builds a TypeInfo and hands it to Add; the component
 * functions look that up by TypeName and pass it to the object functions, which run each field's
 * own codec. A type must therefore be registered before its components are written or read.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Engine {
namespace {
std::map<std::string, TypeInfo, std::less<>>& Types() {
    static std::map<std::string, TypeInfo, std::less<>> types;
    return types;
}
} // namespace

const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& types = Types();
    std::string name = info.name;
    // Map nodes stay put as others are added, so references from Add and pointers from Find remain
    // valid.
    auto [it, added] = types.try_emplace(std::move(name), std::move(info));
    if (!added) throw std::logic_error("type \"" + it->first + "\" is registered twice");
    return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : &it->second;
}

Json WriteObjectFields(const TypeInfo& type, const Object& object, CodecContext& context, bool includeTransient) {
    Json out = Json::object();
    // Null when the object is not of this type, which gives an empty JSON object rather than an
    // error. The cast only fits fromObject's signature; nothing is written through it.
    const void* self = type.fromObject(const_cast<Object*>(&object));
    if (!self) return out;
    for (const FieldInfo& field : type.fields)
        if (includeTransient || !(field.flags & kFieldTransient)) out[field.name] = field.write(self, context);
    return out;
}

bool ReadObjectFields(const TypeInfo& type, Object& object, const Json& json, CodecContext& context) {
    if (!json.is_object()) return context.Fail("fields of " + type.name + " must be an object");
    void* self = type.fromObject(&object);
    if (!self) return context.Fail("object is not a " + type.name);
    for (const auto& item : json.items()) {
        // Named, not bound: clang 14 (the fuzz and browser builds) cannot capture a structured binding.
        const std::string& name = item.key();
        const Json& value = item.value();
        if (name == "type" || name == "$type") continue;
        auto field = std::find_if(type.fields.begin(), type.fields.end(), [&](const FieldInfo& f) { return f.name == name; });
        if (field == type.fields.end()) return context.Fail(type.name + " has no field \"" + name + "\"");
        if (field->flags & kFieldTransient) continue;
        // Members read before the failing one keep their new values: a false return can leave the
        // object partly changed.
        if (!field->read(self, value, context)) return context.FailWithin(type.name + "." + name);
    }
    return true;
}

Json WriteComponentFields(const Component& component, CodecContext& context, bool includeTransient) {
    const TypeInfo* type = TypeRegistry::FindFor(component);
    return type ? WriteObjectFields(*type, component, context, includeTransient) : Json::object();
}

bool ReadComponentFields(Component& component, const Json& json, CodecContext& context) {
    const TypeInfo* type = TypeRegistry::FindFor(component);
    if (!type) return context.Fail("type " + std::string(component.TypeName()) + " is not registered");
    return ReadObjectFields(*type, component, json, context);
}

} // namespace Engine
