/*
 * Converts field values to JSON and back, with the converter picked at compile time from the
 * value's type. Codecs for containers, optionals and maps call the codec of what they hold, so
 * nested types work without code of their own. A single CodecContext travels through the whole
 * nested pass, carrying the reference resolver and the first error. Readers return false as soon
 * as something does not fit, and outer readers may add where it happened. Cloning falls back on
 * Read(Write(x)) for types it cannot copy directly, so the two halves of a codec must mirror each
 * other.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/RefResolver.h"
#include "engine/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {

class TypeBuilderBase;

// State shared by one encode or decode pass: where references go, and the first error.
struct CodecContext {
    // Borrowed, so the resolver must outlive the pass. Member order matters: CopyContext
    // initialises this struct as {&remap, {}}, which relies on the resolver coming first and the
    // error second, with damage left null.
    const RefResolver* refs = nullptr;
    std::string error;
    // Records the innermost failure; callers on the way out add where it happened.
    bool Fail(std::string why) {
        // The first reason wins, so an outer codec may call Fail with a general message without
        // hiding a more exact one. Returning false lets callers write `return context.Fail(...)`.
        if (error.empty()) error = std::move(why);
        return false;
    }
    // Appends the place in brackets, innermost first: "expected a number" inside item 2 of entry
    // "a" becomes `expected a number (item 2) (entry "a")`. With no reason recorded, the place
    // alone becomes the error.
    bool FailWithin(const std::string& where) {
        error += error.empty() ? where : " (" + where + ")";
        return false;
    }
    // Set while reading a saved record: every flaw (an unknown key, a missing field, a value that
    // does not read) is noted here and the read goes on, the field keeping its default, so that
    // the caller can judge the copy and still keep its good entries.
    std::vector<std::string>* damage = nullptr;
};

// FieldCodec<T>::Write(value, context) -> Json and Read(json, value, context) -> bool
// for every kind of value a reflected field may hold.
template <class T, class Enable = void>
struct FieldCodec;

// A float written with the fewest digits that read back to the same float: 0.1f is 0.1.
inline Json FloatToJson(float value) {
    // Widening 0.1f directly would give 0.10000000149011612. Going through the short text "0.1"
    // and reading that as a double gives the double nearest 0.1, which prints as 0.1 and narrows
    // back to the same float.
    char text[32];
    auto end = FloatToChars(text, text + sizeof text, value).ptr;
    double widened = 0.0;
    FloatFromChars(text, end, widened);
    return Json(widened);
}

template <>
struct FieldCodec<bool> {
    static Json Write(bool value, CodecContext&) { return value; }
    // Strict on type: 0 and 1 are refused. The integer codec below excludes bool, so this is the
    // one that handles it.
    static bool Read(const Json& json, bool& value, CodecContext& context) {
        if (!json.is_boolean()) return context.Fail("expected true or false");
        value = json.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json Write(T value, CodecContext&) { return value; }
    // A number stored as floating point is refused even when it is whole, so 3.0 does not read as
    // 3. On failure the value is left as it was.
    static bool Read(const Json& json, T& value, CodecContext& context) {
        if (!json.is_number_integer()) return context.Fail("expected a whole number");
        if constexpr (std::is_signed_v<T>) {
            // An unsigned number above the largest int64 would wrap to a negative one.
            if (json.is_number_unsigned() && json.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return context.Fail("number out of range");
            // The comparison runs in 64 bits before narrowing, so 200 for an int8_t is refused
            // instead of wrapping to -56.
            const auto wide = json.get<int64_t>();
            if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max())
                return context.Fail("number out of range");
            value = static_cast<T>(wide);
        } else {
            // Parsed non-negative numbers are held as unsigned, but a Json built in memory from a
            // signed int is held as signed even when positive, so both forms are accepted. The
            // sign is tested before the unsigned get, which would turn -1 into
            // 18446744073709551615.
            if (json.is_number_unsigned() || json.get<int64_t>() >= 0) {
                const auto wide = json.get<uint64_t>();
                if (wide > std::numeric_limits<T>::max()) return context.Fail("number out of range");
                value = static_cast<T>(wide);
            } else {
                return context.Fail("expected a number of at least 0");
            }
        }
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json Write(T value, CodecContext&) {
        if constexpr (std::is_same_v<T, float>) return FloatToJson(value);
        else return value;
    }
    // Whole numbers are accepted too, so a hand-written 3 reads as 3.0.
    static bool Read(const Json& json, T& value, CodecContext& context) {
        if (!json.is_number()) return context.Fail("expected a number");
        // A double beyond the float's range has no float value (the conversion is undefined).
        const double wide = json.get<double>();
        // Written as a negated "within range" so that NaN, for which every such comparison is
        // false, is refused along with infinities and, for a float, values like 1e39.
        if (!(std::abs(wide) <= static_cast<double>(std::numeric_limits<T>::max()))) return context.Fail("number out of range");
        value = static_cast<T>(wide);
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    // Stored as the bare number, so renumbering or reordering enumerators changes what existing
    // data means. Reading checks only that the number fits the underlying type, not that it names
    // an enumerator.
    static Json Write(T value, CodecContext&) { return static_cast<Underlying>(value); }
    static bool Read(const Json& json, T& value, CodecContext& context) {
        Underlying raw{};
        if (!FieldCodec<Underlying>::Read(json, raw, context)) return false;
        value = static_cast<T>(raw);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static Json Write(const std::string& value, CodecContext&) { return value; }
    static bool Read(const Json& json, std::string& value, CodecContext& context) {
        if (!json.is_string()) return context.Fail("expected a string");
        value = json.get<std::string>();
        return true;
    }
};

// Values with a text form: ToString() and a static Parse returning std::optional (GUIDs, dates).
template <class T>
concept TextValue = requires(const T& value, std::string_view text) {
    { value.ToString() } -> std::convertible_to<std::string>;
    { T::Parse(text) } -> std::same_as<std::optional<T>>;
};

template <TextValue T>
struct FieldCodec<T> {
    static Json Write(const T& value, CodecContext&) { return value.ToString(); }
    // Parse decides what is acceptable; an empty optional becomes an error quoting the text, and
    // the value keeps its old content.
    static bool Read(const Json& json, T& value, CodecContext& context) {
        if (!json.is_string()) return context.Fail("expected a string");
        auto parsed = T::Parse(json.get<std::string>());
        if (!parsed) return context.Fail("cannot read \"" + json.get<std::string>() + "\"");
        value = *parsed;
        return true;
    }
};

// Fixed-size float tuples as arrays: vectors [x, y, ...], quaternions [x, y, z, w].
template <class T, int N>
struct FloatTupleCodec {
    static Json Write(const T& value, CodecContext&) {
        Json array = Json::array();
        for (int i = 0; i < N; ++i) array.push_back(FloatToJson(value[i]));
        return array;
    }
    static bool Read(const Json& json, T& value, CodecContext& context) {
        if (!json.is_array() || json.size() != N) return context.Fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            // Checked here so that a wrong element type is reported in terms of the whole tuple;
            // the float codec is then left to report only numbers out of range.
            if (!json[i].is_number()) return context.Fail("expected an array of " + std::to_string(N) + " numbers");
            if (!FieldCodec<float>::Read(json[i], value[i], context)) return false;
        }
        return true;
    }
};
template <> struct FieldCodec<glm::vec2> : FloatTupleCodec<glm::vec2, 2> {};
template <> struct FieldCodec<glm::vec3> : FloatTupleCodec<glm::vec3, 3> {};
template <> struct FieldCodec<glm::vec4> : FloatTupleCodec<glm::vec4, 4> {};
template <> struct FieldCodec<glm::quat> : FloatTupleCodec<glm::quat, 4> {}; // glm stores x, y, z, w

// Whole-number pairs as arrays [x, y] (ranges, grid sizes).
template <>
struct FieldCodec<glm::ivec2> {
    static Json Write(const glm::ivec2& value, CodecContext&) { return Json::array({value.x, value.y}); }
    static bool Read(const Json& json, glm::ivec2& value, CodecContext& context) {
        if (!json.is_array() || json.size() != 2 || !json[0].is_number_integer() || !json[1].is_number_integer())
            return context.Fail("expected an array of 2 whole numbers");
        // Both halves are read before either is stored: [1, 3000000000] fails on the second number
        // and leaves the old pair whole.
        glm::ivec2 read{};
        if (!FieldCodec<int>::Read(json[0], read.x, context) || !FieldCodec<int>::Read(json[1], read.y, context))
            return false;
        value = read;
        return true;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    // Starting from an explicit array makes an empty vector write as [], not null, which Read
    // would refuse.
    static Json Write(const std::vector<E>& values, CodecContext& context) {
        Json array = Json::array();
        for (const E& value : values) array.push_back(FieldCodec<E>::Write(value, context));
        return array;
    }
    static bool Read(const Json& json, std::vector<E>& values, CodecContext& context) {
        if (!json.is_array()) return context.Fail("expected an array");
        // Items are read into a fresh vector that replaces the old one only once all have
        // succeeded, so a bad item leaves the field untouched. E must be default-constructible.
        std::vector<E> read(json.size());
        for (size_t i = 0; i < json.size(); ++i)
            if (!FieldCodec<E>::Read(json[i], read[i], context)) return context.FailWithin("item " + std::to_string(i));
        values = std::move(read);
        return true;
    }
};

template <class E>
struct FieldCodec<std::optional<E>> {
    static Json Write(const std::optional<E>& value, CodecContext& context) {
        return value ? FieldCodec<E>::Write(*value, context) : Json(nullptr);
    }
    // Null is the mark of an empty optional, while a failed read of the inner value leaves the
    // previous content in place.
    static bool Read(const Json& json, std::optional<E>& value, CodecContext& context) {
        if (json.is_null()) {
            value.reset();
            return true;
        }
        E read{};
        if (!FieldCodec<E>::Read(json, read, context)) return false;
        value = std::move(read);
        return true;
    }
};

// Maps as JSON objects when the key has a text form, otherwise as arrays of [key, value].
template <class Map>
struct MapCodec {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    // Fixes the stored shape for the key type: a string-keyed map gives {"a": 1}, an int-keyed one
    // [[1, 0.5]]. Read accepts only the shape that matches, so changing a key type across this
    // line makes earlier data unreadable.
    static constexpr bool kTextKey = std::is_same_v<Key, std::string> || TextValue<Key>;

    static Json Write(const Map& map, CodecContext& context) {
        Json out = kTextKey ? Json::object() : Json::array();
        for (const auto& [key, value] : map) {
            if constexpr (kTextKey) {
                out[FieldCodec<Key>::Write(key, context).template get<std::string>()] = FieldCodec<Value>::Write(value, context);
            } else {
                out.push_back(Json::array({FieldCodec<Key>::Write(key, context), FieldCodec<Value>::Write(value, context)}));
            }
        }
        return out;
    }
    // Builds a separate map and swaps it in at the end, so a failure changes nothing. Since
    // emplace does not overwrite, the first of two equal keys wins.
    static bool Read(const Json& json, Map& map, CodecContext& context) {
        Map read;
        if constexpr (kTextKey) {
            if (!json.is_object()) return context.Fail("expected an object");
            for (const auto& [text, item] : json.items()) {
                Key key{};
                Value value{};
                // The member name is wrapped as a JSON string so that the ordinary key codec can
                // read it, including the Parse step of keys with a text form.
                if (!FieldCodec<Key>::Read(Json(text), key, context) || !FieldCodec<Value>::Read(item, value, context))
                    return context.FailWithin("entry \"" + text + "\"");
                read.emplace(std::move(key), std::move(value));
            }
        } else {
            if (!json.is_array()) return context.Fail("expected an array of [key, value] pairs");
            for (const Json& pair : json) {
                Key key{};
                Value value{};
                // The shape is tested first, so the two elements are indexed only when they exist.
                // A bad key or value has already recorded its own reason, which the Fail below
                // keeps; its general message shows only for a wrong shape.
                if (!pair.is_array() || pair.size() != 2 || !FieldCodec<Key>::Read(pair[0], key, context)
                    || !FieldCodec<Value>::Read(pair[1], value, context))
                    return context.Fail("expected [key, value] pairs");
                read.emplace(std::move(key), std::move(value));
            }
        }
        map = std::move(read);
        return true;
    }
};
template <class K, class V, class C, class A>
struct FieldCodec<std::map<K, V, C, A>> : MapCodec<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct FieldCodec<std::unordered_map<K, V, H, E, A>> : MapCodec<std::unordered_map<K, V, H, E, A>> {};

// References go through the pass's resolver; without one they are written as null.
template <class T>
struct FieldCodec<Ref<T>> {
    // Describes to the resolver what this field can hold, since the resolver itself does not know
    // T.
    static RefTarget Target() {
        RefTarget target;
        target.typeName = GameObject::TypeNameOf<T>();
        // Turns a game object into what the field wants: the object itself when T is GameObject or
        // a base of it, its T component when T is a component type, otherwise null.
        target.pick = [](GameObject* object) -> Object* {
            if constexpr (std::is_base_of_v<T, GameObject>) return object;
            else if constexpr (std::is_base_of_v<Component, T>) return object ? object->GetComponent<T>() : nullptr;
            else return nullptr;
        };
        // Tests the object's dynamic type, so classes derived from T pass and null does not.
        target.accepts = [](const Object* object) { return dynamic_cast<const T*>(object) != nullptr; };
        return target;
    }
    static Json Write(const Ref<T>& ref, CodecContext& context) {
        if (!ref || !context.refs) return nullptr;
        return context.refs->Encode(ref.Get());
    }
    static bool Read(const Json& json, Ref<T>& ref, CodecContext& context) {
        if (json.is_null()) {
            ref = nullptr;
            return true;
        }
        // Null has already been handled above, so a pass without a resolver can still read empty
        // references; only real ones fail.
        if (!context.refs) return context.Fail("references cannot be read here");
        std::string error;
        Object* object = context.refs->Decode(json, Target(), error);
        // A null result has two meanings, told apart by the error text: without one the reference
        // legitimately leads nowhere and reads as null, with one the read fails.
        if (!object && error.empty()) {
            ref = nullptr;
            return true;
        }
        if (!object) return context.Fail(error);
        ref = Ref<T>(dynamic_cast<T*>(object));
        return true;
    }
};

} // namespace Engine
