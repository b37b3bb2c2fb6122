#pragma once
#include "engine/reflect/TypeRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// text (a JSON object as JsonText writes it, indented) with the checksum put in as its first member.
std::string SealRecordText(std::string text);
// Checks the checksum of a save file's text and takes its member out of json; a mismatch, or a
// checksum not where the writer puts it, goes to damage.
void CheckRecordSeal(std::string_view text, Json& json, std::vector<std::string>& damage);

// A record as a save file holds it: its JSON (type name and every field), with a checksum of the
// rest of the text as its first member, "$checksum": "<16 hex digits>", so that one flipped bit
// anywhere in the file shows as damage instead of reading as another value.
template <Reflected T>
std::string WriteSavedRecord(const T& record) {
    CodecContext context;
    return SealRecordText(JsonText(FieldCodec<T>::Write(record, context), 2));
}

// Reads a save file's text. False (why in error) when it holds no record of type T: no JSON,
// nested too deep, not an object, another type. Otherwise true, with every flaw in damage (empty
// for a sound copy): a checksum that does not match, an unknown key, a missing field that every
// version wrote (not one marked kFieldAddedLater), a value of the wrong kind or out of its type's
// range. A flawed field keeps its default and the good ones are read. A text written before the
// checksum was kept has none and is read all the same.
template <Reflected T>
bool ReadSavedRecord(std::string_view text, T& record, std::vector<std::string>& damage, std::string& error) {
    Json json;
    if (!ParseJsonWithin(text, json, error)) return false;
    if (!json.is_object()) {
        error = "holds no object";
        return false;
    }
    const std::string expected(GameObject::TypeNameOf<T>());
    const auto type = json.find("$type");
    if (type == json.end() || *type != expected) {
        error = type == json.end() ? "names no record type" : "holds a " + type->dump() + ", not a " + expected;
        return false;
    }
    CheckRecordSeal(text, json, damage);
    CodecContext context;
    context.damage = &damage;
    T read{};
    FieldCodec<T>::Read(json, read, context);
    record = std::move(read);
    return true;
}

} // namespace Engine
