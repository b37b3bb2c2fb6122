/*
 * Turns a per-language content map into a JSON object and back, leaving each value to the content
 * codec and each key to the language name table.
 */
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationModel.h"

#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageTypeText.h"

namespace Engine {

using CorvoStudio::Frame::_02_Manager::LanguageContentMap;

Json FieldCodec<LanguageContentMap>::Write(const Map& map, CodecContext& context) {
    using ContentCodec = FieldCodec<Map::mapped_type>;
    Json out = Json::object();
    for (const auto& [language, content] : map) {
        const std::string_view name = CorvoStudio::Frame::_02_Manager::LanguageTypeName(language);
        // A language number the enumeration does not know keeps its number as the key.
        const std::string key = name.empty() ? std::to_string(static_cast<int>(language)) : std::string(name);
        out[key] = ContentCodec::Write(content, context);
    }
    return out;
}

bool FieldCodec<LanguageContentMap>::Read(const Json& json, Map& map, CodecContext& context) {
    using ContentCodec = FieldCodec<Map::mapped_type>;
    if (!json.is_object()) return context.Fail("expected an object keyed by language name");
    // Filled separately and moved over at the end, so a failure halfway leaves the caller's map as
    // it was.
    Map read;
    for (const auto& [name, item] : json.items()) {
        const auto language = CorvoStudio::Frame::_02_Manager::ParseLanguageType(name);
        // One unknown key rejects the whole map: with "Chinese" and "French", the Chinese record
        // is not kept either.
        if (!language) return context.Fail("\"" + name + "\" is not a language");
        // The index creates a null slot for the language, which the content codec then fills.
        if (!ContentCodec::Read(item, read[*language], context))
            return context.FailWithin("language " + name);
    }
    map = std::move(read);
    return true;
}

} // namespace Engine
