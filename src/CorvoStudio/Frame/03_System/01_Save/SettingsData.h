#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageType.h"

#include <string_view>

namespace CorvoStudio::Frame::_03_System {

// The framework's own settings record. The game keeps its settings in SettingData instead;
// nothing saves or loads this one.
struct SettingsData {
    static constexpr std::string_view kTypeName = "SettingsData";

    float CurrBgmVolume = 0.0f;
    float CurrSfxVolume = 0.0f;
    bool IsVibrateOn = false;
    _02_Manager::LanguageType CurrentLanguageType = _02_Manager::LanguageType::Chinese;
    bool isChangeLanguage = false;

    static void Reflect(Engine::TypeBuilder<SettingsData>& type) {
        type.Field("CurrBgmVolume", &SettingsData::CurrBgmVolume)
            .Field("CurrSfxVolume", &SettingsData::CurrSfxVolume)
            .Field("IsVibrateOn", &SettingsData::IsVibrateOn)
            .Field("CurrentLanguageType", &SettingsData::CurrentLanguageType)
            .Field("isChangeLanguage", &SettingsData::isChangeLanguage);
    }

    friend bool operator==(const SettingsData&, const SettingsData&) = default;
};

} // namespace CorvoStudio::Frame::_03_System
