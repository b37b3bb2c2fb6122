/*
 * Holds the language and three switches as plain values, with the defaults written as member
 * initialisers, and names the same fields to the reflection system.
 */
#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LanguageType.h"

#include <string_view>

// The player's settings. The values below are those of a new player.
struct SettingData {
    static constexpr std::string_view kTypeName = "SettingData";

    CorvoStudio::Frame::_02_Manager::LanguageType CurrentLanguageType =
        CorvoStudio::Frame::_02_Manager::LanguageType::Chinese;
    bool isVibrate = true;
    bool isMusicOn = true;
    bool isSoundFxOn = true;

    // A field added to the struct has to be named here too, or reflection does not see it.
    static void Reflect(Engine::TypeBuilder<SettingData>& type) {
        type.Field("CurrentLanguageType", &SettingData::CurrentLanguageType)
            .Field("isVibrate", &SettingData::isVibrate)
            .Field("isMusicOn", &SettingData::isMusicOn)
            .Field("isSoundFxOn", &SettingData::isSoundFxOn);
    }

    // Defaulted, so a field added later is compared as well.
    friend bool operator==(const SettingData&, const SettingData&) = default;
};
