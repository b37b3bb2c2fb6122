#pragma once
#include "engine/core/ReadableTypeName.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/RefResolver.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {

// Writes references for people to read, never to be read back: an object as
// {"type": its type name, "path": the path of its GameObject}; a missing one as null.
class ReadableRefResolver final : public RefResolver {
public:
    Json Encode(const Object* target) const override;
    Object* Decode(const Json& json, const RefTarget& target, std::string& error) const override;
};

// A value for logs and traces: numbers, booleans and text as themselves; anything a field
// could hold (vectors, references, reflected records) as its field JSON, with readable
// references; a type with ReadableFields() as what that returns; any other type as
// {"type": its readable C++ name}.
template <class T>
Json ReadableJson(const T& value) {
    if constexpr (requires { { value.ReadableFields() } -> std::same_as<Json>; }) {
        // A record passed on as its base type writes itself as the type it is.
        return value.ReadableFields();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (requires(CodecContext& context) { FieldCodec<T>::Write(value, context); }) {
        const ReadableRefResolver refs;
        CodecContext context{&refs, {}};
        return FieldCodec<T>::Write(value, context);
    } else {
        return Json{{"type", ReadableTypeName(typeid(T))}};
    }
}

} // namespace Engine
