#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "src/Scripts/UI/ButtonWiring.h"

#include <string>
#include <string_view>
#include <vector>

// The seven-day calendar: one entry per day with that day's reward from the reward table.
// It reads the cycle from the player record each time it opens and holds nothing between
// openings; `info` tells the player when today's reward has already been taken.
class UI_DailyRewardsPanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_DailyRewardsPanel";
    static constexpr float kPopSeconds = 0.3f;

    Engine::Ref<Engine::GameObject> popObj;
    Engine::Ref<Engine::Button> closeBtn;
    // Per entry, in order: the reward id of that day.
    std::vector<std::string> dailyMissionID;
    // The entries, in the same order, each with a UI_DailyRewardItem.
    std::vector<Engine::Ref<Engine::GameObject>> dailyMissionItemObjList;
    Engine::Ref<Engine::GameObject> info;

    // When enabled: wires the close button, pops the dialog in and fills the entries.
    void OnEnable() override;
    // When destroyed: unwires the close button.
    void OnDestroy() override { wiring_.Clear(); }

    void Init();
    void InitItemInfo(const std::string& missionID, Engine::GameObject* dailyMissionItemObj);
    // A single-item entry gets the item's picture and amount; every entry gets its items.
    void SetItems(const std::string& missionID, Engine::GameObject* dailyMissionItemObj,
                  const std::vector<std::string>& ItemIDs, bool multiItem);
    void OnCloseBtnClick();

    static void Reflect(Engine::TypeBuilder<UI_DailyRewardsPanel>& type) {
        using P = UI_DailyRewardsPanel;
        type.Field("popObj", &P::popObj)
            .Field("closeBtn", &P::closeBtn)
            .Field("dailyMissionID", &P::dailyMissionID)
            .Field("dailyMissionItemObjList", &P::dailyMissionItemObjList)
            .Field("info", &P::info);
    }

private:
    ButtonWiring wiring_;
};
