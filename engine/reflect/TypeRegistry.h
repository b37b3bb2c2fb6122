#pragma once
#include "engine/core/Component.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/reflect/JsonText.h"

#include <algorithm>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Transient fields show in dumps but are never loaded, cloned or saved. A field added after
// records were first saved is marked kFieldAddedLater: a saved record may lack it without damage.
enum FieldFlags : uint32_t { kFieldPersistent = 0, kFieldTransient = 1, kFieldAddedLater = 2 };

struct FieldInfo {
    std::string name;
    uint32_t flags = kFieldPersistent;
    std::function<Json(const void* self, CodecContext&)> write;
    std::function<bool(void* self, const Json&, CodecContext&)> read;
    // Gives the field of `to` (an object of the same type) what a clone of `from` holds.
    std::function<bool(const void* from, void* to, CopyContext&)> copy;
};

// A type's fields, declared once in its static Reflect(TypeBuilder<T>&):
//   static void Reflect(Engine::TypeBuilder<HexTile>& type) {
//       type.Inherit<TileBase>().Field("HexId", &HexTile::HexId);
//   }
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member, uint32_t flags = kFieldPersistent) {
        fields_.push_back({std::move(name), flags,
                           [member](const void* self, CodecContext& context) {
                               return FieldCodec<F>::Write(static_cast<const T*>(self)->*member, context);
                           },
                           [member](void* self, const Json& json, CodecContext& context) {
                               return FieldCodec<F>::Read(json, static_cast<T*>(self)->*member, context);
                           },
                           [member](const void* from, void* to, CopyContext& context) {
                               return FieldCopy<F>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member,
                                                         context);
                           }});
        return *this;
    }

    // A value dumps show and nothing loads, clones or saves (transient), read through a
    // getter: runtime state kept behind setters, such as what an audio source plays.
    template <class Getter>
    TypeBuilder& Shown(std::string name, Getter getter) {
        using V = std::decay_t<std::invoke_result_t<Getter, const T&>>;
        fields_.push_back({std::move(name), kFieldTransient,
                           [getter](const void* self, CodecContext& context) {
                               return FieldCodec<V>::Write(getter(*static_cast<const T*>(self)), context);
                           },
                           [](void*, const Json&, CodecContext& context) { return context.Fail("is shown, never read"); },
                           [](const void*, void*, CopyContext&) { return true; }});
        return *this;
    }

    // The fields of a reflected base class, first.
    template <class Base>
    TypeBuilder& Inherit() {
        std::vector<FieldInfo> inherited;
        TypeBuilder<Base> base(inherited);
        Base::Reflect(base);
        for (FieldInfo& field : inherited) {
            fields_.push_back({std::move(field.name), field.flags,
                               [write = field.write](const void* self, CodecContext& context) {
                                   return write(static_cast<const Base*>(static_cast<const T*>(self)), context);
                               },
                               [read = field.read](void* self, const Json& json, CodecContext& context) {
                                   return read(static_cast<Base*>(static_cast<T*>(self)), json, context);
                               },
                               [copy = field.copy](const void* from, void* to, CopyContext& context) {
                                   return copy(static_cast<const Base*>(static_cast<const T*>(from)),
                                               static_cast<Base*>(static_cast<T*>(to)), context);
                               }});
        }
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

template <class T>
concept Reflected = requires(TypeBuilder<T>& builder) { T::Reflect(builder); };

template <class T>
std::vector<FieldInfo> FieldsOf() {
    std::vector<FieldInfo> fields;
    if constexpr (Reflected<T>) {
        TypeBuilder<T> builder(fields);
        T::Reflect(builder);
    }
    return fields;
}

// The same, built once per process: Reflect declares them and they never change.
template <class T>
const std::vector<FieldInfo>& ReflectedFields() {
    static const std::vector<FieldInfo> fields = FieldsOf<T>();
    return fields;
}

// A registered type: its name, its fields and how to make one. Components and assets
// (Objects that are not components) are made by the registry; plain records by value.
struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Component>()> createComponent; // components only
    std::function<std::unique_ptr<Object>()> createAsset;        // assets only
    std::function<void*(Object*)> fromObject;                    // the object as this type
};

// Every type that prefabs, clones and dumps can name. Each layer has one registration
// list (RegisterEngineTypes, RegisterFrameworkTypes, RegisterGameTypes) that runs once per
// process, so nothing depends on static initialisers surviving the link.
class TypeRegistry {
public:
    // Throws std::logic_error when the name is already registered: two lists naming one
    // type, or two types sharing a name, is a fault to fix, not a choice between them.
    template <class T>
    static const TypeInfo& Register() {
        TypeInfo info;
        info.name = std::string(GameObject::TypeNameOf<T>());
        info.fields = FieldsOf<T>();
        constexpr bool kMakeable = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
        if constexpr (std::is_base_of_v<Component, T>) {
            if constexpr (kMakeable) info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        } else if constexpr (std::is_base_of_v<Object, T>) {
            if constexpr (kMakeable) info.createAsset = [] { return std::unique_ptr<Object>(new T()); };
        }
        if constexpr (std::is_base_of_v<Object, T>)
            info.fromObject = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
        return Add(std::move(info));
    }
    static const TypeInfo* Find(std::string_view name);
    // Null for a component whose type was never registered.
    static const TypeInfo* FindFor(const Component& component) { return Find(component.TypeName()); }

private:
    static const TypeInfo& Add(TypeInfo info);
};

// Writes the fields of an object of a registered type, in declaration order; transient
// ones only when asked.
Json WriteObjectFields(const TypeInfo& type, const Object& object, CodecContext& context, bool includeTransient = false);
// Reads the members of json into the object's fields; missing members keep their values,
// unknown ones are an error. "type" and "$type" members are skipped.
bool ReadObjectFields(const TypeInfo& type, Object& object, const Json& json, CodecContext& context);

// The same for a component, through its registered type (an unregistered one has no fields).
Json WriteComponentFields(const Component& component, CodecContext& context, bool includeTransient = false);
bool ReadComponentFields(Component& component, const Json& json, CodecContext& context);

// Plain records (save data, configuration): {"$type": "Name", "field": value, ...}.
template <Reflected T>
struct FieldCodec<T, std::enable_if_t<!std::is_base_of_v<Object, T>>> {
    static Json Write(const T& record, CodecContext& context) {
        Json out = Json::object();
        out["$type"] = std::string(GameObject::TypeNameOf<T>());
        for (const FieldInfo& field : ReflectedFields<T>())
            if (!(field.flags & kFieldTransient)) out[field.name] = field.write(&record, context);
        return out;
    }
    static bool Read(const Json& json, T& record, CodecContext& context) {
        if (!json.is_object()) return context.Fail("expected an object");
        const std::string expected(GameObject::TypeNameOf<T>());
        if (auto type = json.find("$type"); type != json.end() && *type != expected)
            return context.Fail("holds a " + type->dump() + ", not a " + expected);
        if (context.damage) return ReadNotingDamage(json, record, context);
        for (const FieldInfo& field : ReflectedFields<T>()) {
            if (field.flags & kFieldTransient) continue;
            auto member = json.find(field.name);
            if (member == json.end()) continue;
            if (!field.read(&record, *member, context)) return context.FailWithin("field " + field.name);
        }
        return true;
    }

private:
    // A saved record: each flaw goes to context.damage, naming its field, and the field keeps
    // its default, so one bad value never takes the others with it.
    static bool ReadNotingDamage(const Json& json, T& record, CodecContext& context) {
        std::vector<std::string>& damage = *context.damage;
        const auto& fields = ReflectedFields<T>();
        for (const auto& item : json.items()) {
            // A named reference, not a structured binding: clang 14 (fuzzing, tidy, the web build)
            // cannot capture a binding in the lambda below.
            const std::string& key = item.key();
            if (key == "$type") continue;
            const bool known = std::any_of(fields.begin(), fields.end(), [&key](const FieldInfo& field) {
                return field.name == key && !(field.flags & kFieldTransient);
            });
            if (!known) damage.push_back("unknown key \"" + key + "\"");
        }
        for (const FieldInfo& field : fields) {
            if (field.flags & kFieldTransient) continue;
            auto member = json.find(field.name);
            if (member == json.end()) {
                if (!(field.flags & kFieldAddedLater)) damage.push_back(field.name + " is missing");
                continue;
            }
            const size_t before = damage.size();
            if (!field.read(&record, *member, context)) {
                damage.push_back(context.error);
                context.error.clear();
                if constexpr (std::is_default_constructible_v<T>) {
                    static const T defaults{};
                    CodecContext reset;
                    field.read(&record, field.write(&defaults, reset), reset);
                }
            }
            for (size_t i = before; i < damage.size(); ++i) damage[i] = field.name + ": " + damage[i];
        }
        return true;
    }
};

// A record copied field by field, as its JSON would read into it: fields it does not declare,
// and transient ones, keep the values they had.
template <Reflected T>
struct FieldCopy<T, std::enable_if_t<!std::is_base_of_v<Object, T>>> {
    static bool Copy(const T& from, T& to, CopyContext& context) {
        for (const FieldInfo& field : ReflectedFields<T>()) {
            if (field.flags & kFieldTransient) continue;
            if (!field.copy(&from, &to, context)) return context.codec.FailWithin("field " + field.name);
        }
        return true;
    }
};

// A whole record to and from JSON text; the error names the field that failed.
template <Reflected T>
std::string WriteRecordJson(const T& record, int indent = -1) {
    CodecContext context;
    return JsonText(FieldCodec<T>::Write(record, context), indent);
}
template <Reflected T>
bool ReadRecordJson(std::string_view text, T& record, std::string& error) {
    Json json;
    if (!ParseJsonWithin(text, json, error)) return false;
    CodecContext context;
    T read{};
    if (!FieldCodec<T>::Read(json, read, context)) {
        error = context.error;
        return false;
    }
    if (json.find("$type") == json.end()) {
        error = "names no record type";
        return false;
    }
    record = std::move(read);
    return true;
}

} // namespace Engine
