#pragma once
#include "engine/reflect/CloneRemap.h"
#include "engine/reflect/FieldCodec.h"

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {

// State shared by one clone's field copies: where the original's objects went, and the
// codec context for values that only copy through their JSON form (its resolver remaps too).
struct CopyContext {
    const CloneRemap& remap;
    CodecContext codec{&remap, {}};
};

// Values that hold no reference and whose JSON round trip gives the value back: a clone
// copies them by assignment. A type with a codec of its own that is such a value says so
// by specialising this (as the mesh handle does).
template <class T>
inline constexpr bool kCopiesByAssignment =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> || TextValue<T>
    || std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>
    || std::is_same_v<T, glm::quat> || std::is_same_v<T, glm::ivec2>;
template <class E>
inline constexpr bool kCopiesByAssignment<std::vector<E>> = kCopiesByAssignment<E>;
template <class E>
inline constexpr bool kCopiesByAssignment<std::optional<E>> = kCopiesByAssignment<E>;
template <class K, class V, class C, class A>
inline constexpr bool kCopiesByAssignment<std::map<K, V, C, A>> = kCopiesByAssignment<K> && kCopiesByAssignment<V>;
template <class K, class V, class H, class E, class A>
inline constexpr bool kCopiesByAssignment<std::unordered_map<K, V, H, E, A>> =
    kCopiesByAssignment<K> && kCopiesByAssignment<V>;

// FieldCopy<T>::Copy(from, to, context) -> bool gives `to` what reading the JSON of `from`
// would give it, without the JSON where the type allows: references are remapped into the
// copy, containers and records are copied item by item, anything else goes through its codec.
template <class T, class Enable = void>
struct FieldCopy {
    static bool Copy(const T& from, T& to, CopyContext& context) {
        if constexpr (kCopiesByAssignment<T>) {
            to = from;
            return true;
        } else {
            return FieldCodec<T>::Read(FieldCodec<T>::Write(from, context.codec), to, context.codec);
        }
    }
};

template <class E>
struct FieldCopy<std::vector<E>, std::enable_if_t<!kCopiesByAssignment<E>>> {
    static bool Copy(const std::vector<E>& from, std::vector<E>& to, CopyContext& context) {
        std::vector<E> made(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            if (!FieldCopy<E>::Copy(from[i], made[i], context))
                return context.codec.FailWithin("item " + std::to_string(i));
        to = std::move(made);
        return true;
    }
};

template <class E>
struct FieldCopy<std::optional<E>, std::enable_if_t<!kCopiesByAssignment<E>>> {
    static bool Copy(const std::optional<E>& from, std::optional<E>& to, CopyContext& context) {
        if (!from) {
            to.reset();
            return true;
        }
        E made{};
        if (!FieldCopy<E>::Copy(*from, made, context)) return false;
        to = std::move(made);
        return true;
    }
};

// Maps whose values hold references; a key that needs more than assignment goes through the codec.
template <class Map>
struct MapCopy {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    static bool Copy(const Map& from, Map& to, CopyContext& context) {
        if constexpr (!kCopiesByAssignment<Key>) {
            return FieldCodec<Map>::Read(FieldCodec<Map>::Write(from, context.codec), to, context.codec);
        } else {
            Map made;
            for (const auto& [key, value] : from) {
                Value copied{};
                if (!FieldCopy<Value>::Copy(value, copied, context)) return context.codec.FailWithin("an entry");
                made.emplace(key, std::move(copied));
            }
            to = std::move(made);
            return true;
        }
    }
};
template <class K, class V, class C, class A>
struct FieldCopy<std::map<K, V, C, A>, std::enable_if_t<!kCopiesByAssignment<std::map<K, V, C, A>>>>
    : MapCopy<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct FieldCopy<std::unordered_map<K, V, H, E, A>,
                 std::enable_if_t<!kCopiesByAssignment<std::unordered_map<K, V, H, E, A>>>>
    : MapCopy<std::unordered_map<K, V, H, E, A>> {};

// A reference into the original points at its copy; one outside stays; a missing one is null.
template <class T>
struct FieldCopy<Ref<T>> {
    static bool Copy(const Ref<T>& from, Ref<T>& to, CopyContext& context) {
        T* original = from.Get();
        if (!original) {
            to = nullptr;
            return true;
        }
        Object* copy = context.remap.CopyOf(original);
        if (copy == original) {
            to = from;
            return true;
        }
        T* typed = dynamic_cast<T*>(copy);
        if (!typed) return context.codec.Fail("reference does not fit a " + std::string(GameObject::TypeNameOf<T>()));
        to = Ref<T>(typed);
        return true;
    }
};

} // namespace Engine
