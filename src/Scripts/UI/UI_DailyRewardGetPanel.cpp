/*
 * Shows a row of won items and closes on the ok button. Init switches on one slot per item,
 * centres the row and passes each slot to SetRewardItem, which fills in picture and amount from
 * two parallel lists.
 */
#include "src/Scripts/UI/UI_DailyRewardGetPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/UI/ItemPictures.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <array>

using CorvoStudio::Frame::_02_Manager::UIManager;

void UI_DailyRewardGetPanel::OnEnable() {
    // Enabling can happen more than once; clearing first keeps a single ok handler, so one press
    // closes the panel and sounds once.
    wiring_.Clear();
    wiring_.Wire(kTypeName, okBtn, [this] { OnOkBtnClick(); });
}

void UI_DailyRewardGetPanel::Init(int rewardItemNum, const std::vector<std::string>& itemIds,
                                  const std::vector<int>& rewardNums) {
    // A count outside 1 to kSlotCount changes nothing on the panel.
    if (rewardItemNum < 1 || rewardItemNum > kSlotCount) return;
    const std::array<Engine::GameObject*, kSlotCount> slots = {Item1.Get(), Item2.Get(), Item3.Get(), Item4.Get()};
    for (int k = 0; k < rewardItemNum; ++k) {
        if (!slots[k]) {
            Engine::Log::Error("UI_DailyRewardGetPanel: Item" + std::to_string(k + 1) + " is not set");
            continue;
        }
        slots[k]->SetActive(true);
        // Centres the row on x = 0: three items sit at -1, 0 and 1 times slotSpacing, two items at
        // -0.5 and 0.5.
        if (auto* rect = slots[k]->GetComponent<Engine::RectTransform>())
            rect->anchoredPosition.x = (static_cast<float>(k) - static_cast<float>(rewardItemNum - 1) / 2.0f) * slotSpacing;
        SetRewardItem(slots[k], itemIds, rewardNums, k);
    }
}

void UI_DailyRewardGetPanel::SetRewardItem(Engine::GameObject* item, const std::vector<std::string>& itemIds,
                                           const std::vector<int>& rewardNums, int itemOrderNum) {
    const auto index = static_cast<size_t>(itemOrderNum);
    // Checked against both lists, since either may be shorter than the count Init was given.
    if (index >= itemIds.size() || index >= rewardNums.size()) {
        Engine::Log::Error("UI_DailyRewardGetPanel: no item " + std::to_string(itemOrderNum) + " to show");
        return;
    }
    Engine::Transform* picture = item->transform()->Find("ItemSprite");
    // The children are found by name, so a slot lacking one still shows the other.
    if (auto* image = picture ? picture->gameObject()->GetComponent<Engine::UiImage>() : nullptr)
        image->sprite = ItemPictures::Of(itemIds[index]);
    Engine::Transform* amount = item->transform()->Find("Num");
    if (auto* label = amount ? amount->gameObject()->GetComponent<Engine::Text>() : nullptr)
        label->text = std::to_string(rewardNums[index]);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayGetRewardSound();
}

void UI_DailyRewardGetPanel::OnOkBtnClick() {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    UIManager* panels = UIManager::Instance();
    if (screens && panels && screens->UI_DailyRewardGetPanel) panels->HidePanel(screens->UI_DailyRewardGetPanel.Get());
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}
