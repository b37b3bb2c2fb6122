#pragma once
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/03_Config/ConfigBase.h"

#include <map>
#include <string>
#include <string_view>

namespace CorvoStudio::Frame::_02_Manager {

// The ad placements: placement name (what game code says) -> placement id of the ad network.
class AdPlacementSO final : public _01_Base::ConfigBase {
public:
    static constexpr std::string_view kTypeName = "AdPlacementSO";

    // The placement names the game shows videos for.
    static constexpr std::string_view kReviveTiles = "复活地块";
    static constexpr std::string_view kChestAd = "宝箱广告";
    static constexpr std::string_view kItemAcquisition = "道具获取";

    // A cool-down for rewarded videos; nothing reads it, so videos have none.
    float RewardVedioCD = 0.0f;
    std::map<std::string, std::string, std::less<>> AdPlacementIdDict;

    // The id of a placement name; "" (with an error logged) when the name has no entry.
    std::string IdOf(std::string_view placementName) const;

    static void Reflect(Engine::TypeBuilder<AdPlacementSO>& type) {
        type.Field("RewardVedioCD", &AdPlacementSO::RewardVedioCD)
            .Field("AdPlacementIdDict", &AdPlacementSO::AdPlacementIdDict);
    }
};

} // namespace CorvoStudio::Frame::_02_Manager
