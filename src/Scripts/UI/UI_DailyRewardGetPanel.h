#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "src/Scripts/UI/ButtonWiring.h"

#include <string>
#include <string_view>
#include <vector>

// The pop-up that shows what a daily redeem or a wheel spin brought: up to four slots, each
// with the item's picture ("ItemSprite") and amount ("Num").
class UI_DailyRewardGetPanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_DailyRewardGetPanel";
    static constexpr int kSlotCount = 4;

    Engine::Ref<Engine::Button> okBtn;
    Engine::Ref<Engine::GameObject> Item1, Item2, Item3, Item4;
    // Canvas units between the centres of neighbouring shown slots; the row is centred.
    float slotSpacing = 0.0f;

    // When enabled: wires the OK button.
    void OnEnable() override;
    // When destroyed: unwires it.
    void OnDestroy() override { wiring_.Clear(); }

    // Shows slots 1..rewardItemNum filled from the lists, in a centred row, for a count of 1
    // to 4; any other count shows no slot.
    void Init(int rewardItemNum, const std::vector<std::string>& itemIds, const std::vector<int>& rewardNums);
    // Fills one slot with entry itemOrderNum of the lists and plays the reward sound.
    void SetRewardItem(Engine::GameObject* item, const std::vector<std::string>& itemIds,
                       const std::vector<int>& rewardNums, int itemOrderNum);
    void OnOkBtnClick();

    static void Reflect(Engine::TypeBuilder<UI_DailyRewardGetPanel>& type) {
        using P = UI_DailyRewardGetPanel;
        type.Field("okBtn", &P::okBtn)
            .Field("Item1", &P::Item1)
            .Field("Item2", &P::Item2)
            .Field("Item3", &P::Item3)
            .Field("Item4", &P::Item4)
            .Field("slotSpacing", &P::slotSpacing);
    }

private:
    ButtonWiring wiring_;
};
