/*
 * Trades a bundle of items for a watched video. Init stores and draws the bundle, the OK button
 * only asks the SDK for the video, and the later reward event makes OnStartSendBooster pay through
 * MissionController, show a tip and close the panel. Init has to run before that event, since it
 * supplies the ids, the amounts and the player record that SendReward uses.
 */
#include "src/Scripts/UI/UI_VedioRewardPanel.h"

#include "engine/core/Log.h"
#include "engine/run/Scheduler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/Ad/AdPlacementSO.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::AdPlacementSO;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::SDKManager;
using CorvoStudio::Frame::_03_System::SaveManager;
using CorvoStudio::Frame::_02_Manager::UIManager;

void UI_VedioRewardPanel::Reflect(Engine::TypeBuilder<UI_VedioRewardPanel>& type) {
    using P = UI_VedioRewardPanel;
    using Engine::kFieldTransient;
    type.Inherit<UIPanel>()
        .Field("items", &P::items)
        .Field("okBtn", &P::okBtn)
        .Field("closeBtn", &P::closeBtn)
        .Field("m_itemID", &P::m_itemID, kFieldTransient)
        .Field("m_rewardNum", &P::m_rewardNum, kFieldTransient);
}

void UI_VedioRewardPanel::OnEnable() {
    // Wired here and cleared in OnDisable, so a panel that is enabled again does not answer one
    // click twice.
    wiring_.Wire(kTypeName, okBtn, [this] { OnOkBtnClick(); });
    wiring_.Wire(kTypeName, closeBtn, [this] { OnCloseBtnClick(); });
    subscriptions_.Listen(ProjectConst::OnStartSendBooster, Bind<&UI_VedioRewardPanel::OnStartSendBooster>(this));
    subscriptions_.Listen(ProjectConst::OnBackBtnClick, Bind<&UI_VedioRewardPanel::OnCloseBtnClick>(this));
    // Undone in OnDestroy and not in OnDisable, so this panel does not give the drag back when it
    // is merely disabled.
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance()) screens->CanNotPinchAndScroll();
}

void UI_VedioRewardPanel::OnDisable() {
    wiring_.Clear();
    subscriptions_.Clear();
}

void UI_VedioRewardPanel::OnDestroy() {
    UIPanel::OnDestroy();
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance()) screens->CanPinchAndScroll();
}

void UI_VedioRewardPanel::Init(const std::vector<std::string>& itemID, const std::vector<int>& rewardNum) {
    // SendReward walks the ids and reads the amount at the same index, so three ids with two
    // amounts would read past the end. A refused bundle leaves the stored one as it was, which is
    // empty on a new panel.
    if (itemID.size() != rewardNum.size()) {
        Engine::Log::Error("UI_VedioRewardPanel: " + std::to_string(itemID.size()) + " items with " +
                           std::to_string(rewardNum.size()) + " amounts; the bundle is not offered");
        return;
    }
    m_itemID = itemID;
    m_rewardNum = rewardNum;
    if (PlayerDataManager* players = PlayerDataManager::Instance()) playerData = players->GetPlayerData();
    const GameConfigManager* config = GameConfigManager::Instance();
    const ItemIDConfigSo* table = config ? config->ItemIDConfig.Get() : nullptr;
    if (!table) Engine::Log::Error("UI_VedioRewardPanel: no item table; the bundle shows the template's slots");
    // Stops at the shorter list: three items on two slots draw two, while SendReward still goes
    // through all three.
    for (size_t i = 0; i < itemID.size() && i < items.size(); ++i) {
        const ItemConfig* item = table ? table->GetItemConfigById(itemID[i]) : nullptr;
        // An empty slot or an unknown id keeps the template's look, and the loop goes on with the
        // next one.
        if (!items[i] || !item) continue;
        if (Engine::Transform* image = items[i]->transform()->Find(kItemImageName))
            if (auto* picture = image->gameObject()->GetComponent<Engine::UiImage>()) picture->sprite = item->ItemSprite;
        if (Engine::Transform* num = items[i]->transform()->Find(kItemNumName))
            if (auto* label = num->gameObject()->GetComponent<Engine::Text>()) label->text = std::to_string(rewardNum[i]);
    }
}

void UI_VedioRewardPanel::OnOkBtnClick() {
    SDKManager* sdk = SDKManager::Instance();
    if (sdk && sdk->AdPlacementSo) sdk->ShowRewardVideo(sdk->AdPlacementSo->IdOf(AdPlacementSO::kItemAcquisition));
    else Engine::Log::Error("UI_VedioRewardPanel: no ad service; the video is not shown");
}

void UI_VedioRewardPanel::OnStartSendBooster() {
    // One reward pays one bundle, however often the event comes before the panel closes.
    if (isPaid_) return;
    // Set before paying, so an event raised while the rewards are handed out cannot start a second
    // payment. Nothing resets it, so one panel object pays at most once.
    isPaid_ = true;
    SendReward();
    if (UIManager* panels = UIManager::Instance()) panels->ShowTips(std::string(kRewardSentTip));
    Engine::Scheduler::Invoke(this, kCloseDelaySeconds, [this] { OnCloseBtnClick(); });
}

void UI_VedioRewardPanel::SendReward() {
    MissionController* missions = MissionController::Instance();
    // Both are checked before the first item, so the bundle is never begun without someone to pay
    // it or a record to pay into.
    if (!missions || !playerData) {
        Engine::Log::Error("UI_VedioRewardPanel: no MissionController or player record; the bundle is not paid");
        return;
    }
    // The three items reach the disk in one write.
    const SaveManager::SaveBatch oneWrite;
    for (size_t i = 0; i < m_itemID.size(); ++i) missions->SendRewards(m_itemID[i], m_rewardNum[i], playerData);
}

void UI_VedioRewardPanel::OnCloseBtnClick() {
    UIManager* panels = UIManager::Instance();
    const UI_LogicalManager* screens = UI_LogicalManager::Instance();
    // The panel to hide is named by UI_LogicalManager's reference, not by this object. The close
    // button, the Back event and the delayed close after a reward all end here.
    if (panels && screens && screens->UI_VedioRewardPanel) panels->HidePanel(screens->UI_VedioRewardPanel.Get());
}
