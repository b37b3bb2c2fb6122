#pragma once
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageType.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationContent.h"

#include <map>
#include <memory>

namespace CorvoStudio::Frame::_02_Manager {

using LanguageContentMap = std::map<LanguageType, std::shared_ptr<ILanguage_Content>>;

} // namespace CorvoStudio::Frame::_02_Manager

namespace Engine {

// Keyed by language name, so assets read {"Chinese": {...}, "English": {...}}.
template <> struct FieldCodec<CorvoStudio::Frame::_02_Manager::LanguageContentMap> {
    using Map = CorvoStudio::Frame::_02_Manager::LanguageContentMap;
    static Json Write(const Map& map, CodecContext& context);
    static bool Read(const Json& json, Map& map, CodecContext& context);
};

} // namespace Engine

namespace CorvoStudio::Frame::_02_Manager {

// One localisation entry: what it shows in each language.
struct LocalizationModel {
    static constexpr std::string_view kTypeName = "LocalizationModel";
    LanguageContentMap contentDic;
    static void Reflect(Engine::TypeBuilder<LocalizationModel>& type) {
        type.Field("contentDic", &LocalizationModel::contentDic);
    }
};

} // namespace CorvoStudio::Frame::_02_Manager
