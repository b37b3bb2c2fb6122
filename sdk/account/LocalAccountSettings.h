#pragma once
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <string_view>
#include <vector>

namespace Sdk::Account {

// How the local account service behaves.
struct LocalAccountConfig {
    float callbackDelaySeconds = 0.2f; // game seconds from a player's choice to its callback
    // When a minor may play: these weekdays (0 Sunday .. 6 Saturday), from the start hour
    // up to (not including) the end hour, on the game's local clock.
    std::vector<int> minorPlayWeekdays{5, 6, 0};
    int minorPlayStartHour = 20;
    int minorPlayEndHour = 21;
    Engine::Ref<Engine::GameObject> loginScreen;
    Engine::Ref<Engine::GameObject> complianceScreen;

    // These values with every bad one replaced by its default, each reported.
    LocalAccountConfig Checked() const;
};

// The configuration asset of the local account service.
class LocalAccountSettings final : public Engine::Asset, public LocalAccountConfig {
public:
    static constexpr std::string_view kTypeName = "LocalAccountSettings";

    LocalAccountConfig Config() const { return Checked(); }

    static void Reflect(Engine::TypeBuilder<LocalAccountSettings>& type) {
        using C = LocalAccountConfig;
        type.Field<float>("callbackDelaySeconds", &C::callbackDelaySeconds)
            .Field<std::vector<int>>("minorPlayWeekdays", &C::minorPlayWeekdays)
            .Field<int>("minorPlayStartHour", &C::minorPlayStartHour)
            .Field<int>("minorPlayEndHour", &C::minorPlayEndHour)
            .Field<Engine::Ref<Engine::GameObject>>("loginScreen", &C::loginScreen)
            .Field<Engine::Ref<Engine::GameObject>>("complianceScreen", &C::complianceScreen);
    }
};

} // namespace Sdk::Account
