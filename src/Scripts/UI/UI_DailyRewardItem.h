#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/PointerHandler.h"

#include <string>
#include <string_view>
#include <vector>

// One day of the seven-day calendar. The object's name is its day number ("1" to "7"); it
// takes taps itself. On a day when a redeem is due every entry accepts a tap and pays its own
// items; entries of days already redeemed in the cycle carry the stamp.
class UI_DailyRewardItem final : public Engine::Behaviour, public Engine::PointerHandler {
public:
    static constexpr std::string_view kTypeName = "UI_DailyRewardItem";
    static constexpr std::string_view kStampName = "Dim_Stamp";

    std::vector<std::string> rewardIDs;
    std::vector<int> rewardNums;
    bool canClick = false;
    Engine::Ref<Engine::GameObject> Dim_Stamp;

    // Takes the entry's items and amounts, then stamps it when its day is redeemed in the
    // cycle and lets it take a tap when today's reward is still due.
    void Init(std::vector<std::string> itemIds, std::vector<int> RewardNums);
    // No tap, and the stamp shown.
    void UnInit();
    // The tap: when allowed, closes the calendar, shows what is received and pays it, as one
    // durable write of the player record.
    void OnClick();

    // The pointer came up over the entry it went down on.
    void OnPointerClick(const Engine::PointerEvent&) override { OnClick(); }

    static void Reflect(Engine::TypeBuilder<UI_DailyRewardItem>& type) {
        using Engine::kFieldTransient;
        type.Field("rewardIDs", &UI_DailyRewardItem::rewardIDs, kFieldTransient)
            .Field("rewardNums", &UI_DailyRewardItem::rewardNums, kFieldTransient)
            .Field("canClick", &UI_DailyRewardItem::canClick, kFieldTransient)
            .Field("Dim_Stamp", &UI_DailyRewardItem::Dim_Stamp, kFieldTransient);
    }

private:
    // The day number in the object's name; 0 when the name is not a number from 1 to 7.
    int DayNumber() const;
};
