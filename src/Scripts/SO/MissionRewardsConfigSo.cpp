/*
 * Looks up the items and amounts of a reward, and checks the amounts of the whole table. Both
 * lookups go through one search and differ on an unknown reward: the id list comes back unset, the
 * amount as 0. A bad amount is met twice, as an entry in the problem list and again at lookup,
 * where a negative or non-finite one is turned into 0.
 */
#include "src/Scripts/SO/MissionRewardsConfigSo.h"

#include "engine/math/NumberText.h"

#include "engine/core/Log.h"

#include <cmath>

// The pointer leads into the table itself, so it holds only while that entry stays in place.
const std::vector<RewardData>* MissionRewardsConfigSo::Find(std::string_view missionID) const {
    const auto& rewards = MissionRewardConfigDict.rewardData;
    auto found = rewards.find(std::string(missionID));
    return found == rewards.end() ? nullptr : &found->second;
}

std::optional<std::vector<std::string>>
MissionRewardsConfigSo::GetItemIdByMissionID(std::string_view missionID) const {
    const std::vector<RewardData>* items = Find(missionID);
    if (!items) return std::nullopt;
    std::vector<std::string> ids;
    ids.reserve(items->size());
    for (const RewardData& item : *items)
        ids.push_back(item.ItemId);
    return ids;
}

float MissionRewardsConfigSo::GetItemRewardNum(std::string_view missionID, std::string_view ItemID) const {
    const std::vector<RewardData>* items = Find(missionID);
    if (!items) return 0.0f;
    // The first match decides: with item "100" listed at 5 and again at 3, the answer is 5.
    for (const RewardData& item : *items) {
        if (item.ItemId != ItemID) continue;
        if (!std::isfinite(item.rewardNum) || item.rewardNum < 0.0f) {
            Engine::Log::Error("MissionRewardsConfigSo: reward " + std::string(missionID) + " gives item " +
                               std::string(ItemID) +
                               " an amount that is not a number of at least 0; it pays nothing");
            return 0.0f;
        }
        return item.rewardNum;
    }
    return 0.0f;
}

void MissionRewardsConfigSo::CheckValues(std::vector<std::string>& problems) const {
    for (const auto& [rewardId, items] : MissionRewardConfigDict.rewardData)
        for (size_t i = 0; i < items.size(); ++i) {
            const float amount = items[i].rewardNum;
            // The range test is negated so that NaN, which fails every comparison, is reported
            // too; 2.5 fails because it truncates to 2, while 9999 passes.
            if (!(amount >= 0.0f && amount <= kMaxRewardNum) || amount != std::trunc(amount))
                problems.push_back("MissionRewardConfigDict.rewardData." + rewardId + "[" + std::to_string(i) +
                                   "].rewardNum: " + Engine::FormatGeneral7(amount) + " is not a whole number from 0 to " +
                                   Engine::FormatGeneral7(kMaxRewardNum));
        }
}
