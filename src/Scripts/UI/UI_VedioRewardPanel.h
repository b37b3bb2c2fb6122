#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIPanel.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/UI/ButtonWiring.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Offers a bundle of three items for one rewarded video. OK plays the video; the bundle is paid
// when the video's reward comes ("OnStartSendBooster") while the panel is open, then the panel
// closes. The camera drag is off while it is open.
class UI_VedioRewardPanel final : public CorvoStudio::Frame::_02_Manager::UIPanel {
public:
    static constexpr std::string_view kTypeName = "UI_VedioRewardPanel";
    static constexpr std::string_view kItemImageName = "Item";
    static constexpr std::string_view kItemNumName = "num";
    static constexpr float kCloseDelaySeconds = 0.25f;
    static constexpr std::string_view kRewardSentTip = "奖励已经下发，请查收！";

    // Editor data: the item slots in order, each with an image "Item" and a label "num".
    std::vector<Engine::Ref<Engine::GameObject>> items;
    Engine::Ref<Engine::Button> okBtn, closeBtn;

    // Runtime state: the bundle, ids and amounts side by side.
    std::vector<std::string> m_itemID;
    std::vector<int> m_rewardNum;
    std::shared_ptr<PlayerData> playerData;

    // When enabled: wires the buttons, listens to "OnStartSendBooster" and to "OnBackBtnClick"
    // (Back closes the offer, which would stay open behind the start screen), stops the camera drag.
    void OnEnable() override;
    // When disabled: unwires and stops listening.
    void OnDisable() override;
    // When destroyed: the camera drag works again.
    void OnDestroy() override;
    // The panel's texts are the same in every language.
    void OnLanguageChange() override {}

    // Called right after the panel is shown: the bundle to offer.
    void Init(const std::vector<std::string>& itemID, const std::vector<int>& rewardNum);

    void OnOkBtnClick();
    // Also on "OnBackBtnClick".
    void OnCloseBtnClick();
    // On "OnStartSendBooster": pays the bundle, says so and closes a moment later.
    void OnStartSendBooster();

    static void Reflect(Engine::TypeBuilder<UI_VedioRewardPanel>& type);

private:
    void SendReward();

    ButtonWiring wiring_;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
    bool isPaid_ = false;
};
