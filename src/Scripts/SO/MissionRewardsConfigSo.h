#pragma once
#include "engine/assets/Asset.h"
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One item of a reward and its amount; payers truncate the amount toward zero.
struct RewardData {
    static constexpr std::string_view kTypeName = "RewardData";

    std::string ItemId;
    float rewardNum = 0.0f;

    static void Reflect(Engine::TypeBuilder<RewardData>& type) {
        type.Field("ItemId", &RewardData::ItemId).Field("rewardNum", &RewardData::rewardNum);
    }
};

// Reward id ("m1000") -> its items, in the order they are paid and shown.
struct MissionRewardDataBag {
    static constexpr std::string_view kTypeName = "MissionRewardDataBag";

    std::map<std::string, std::vector<RewardData>> rewardData;

    static void Reflect(Engine::TypeBuilder<MissionRewardDataBag>& type) {
        type.Field("rewardData", &MissionRewardDataBag::rewardData);
    }
};

// The reward table of the missions and the daily calendar.
class MissionRewardsConfigSo final : public Engine::Asset {
public:
    static constexpr std::string_view kTypeName = "MissionRewardsConfigSo";

    MissionRewardDataBag MissionRewardConfigDict;

    // The item id of every item of the reward, in list order; none for an unknown reward.
    std::optional<std::vector<std::string>> GetItemIdByMissionID(std::string_view missionID) const;
    // The amount of the reward's first item with this id; 0 for an unknown reward, for an item
    // the reward does not hold, and (logged) for an amount that is not a finite number of at
    // least 0.
    float GetItemRewardNum(std::string_view missionID, std::string_view ItemID) const;

    // The most of one item a reward may pay.
    static constexpr float kMaxRewardNum = 9999.0f;

    // Every amount must be a whole number from 0 to kMaxRewardNum: a huge one would overflow
    // the counts it is added to, a negative one would take items away.
    void CheckValues(std::vector<std::string>& problems) const override;

    static void Reflect(Engine::TypeBuilder<MissionRewardsConfigSo>& type) {
        type.Field("MissionRewardConfigDict", &MissionRewardsConfigSo::MissionRewardConfigDict);
    }

private:
    const std::vector<RewardData>* Find(std::string_view missionID) const;
};
