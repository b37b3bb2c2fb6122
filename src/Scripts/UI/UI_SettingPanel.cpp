/*
 * Keeps three sliding switches in step with the stored settings, and handles the close, debug and
 * redeem buttons beside them. A table describes each switch through member pointers, so one tap
 * path and one slide path serve all three. A tap starts the slide and raises the event at once;
 * the flag, the setting and the save follow when the slide ends. Enabling the panel sends the
 * stored values through the same slide path, without events. Closing blocks further switch taps
 * and hides the panel after the dialog has shrunk.
 */
#include "src/Scripts/UI/UI_SettingPanel.h"

#include "engine/core/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;
using CorvoStudio::Frame::_02_Manager::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;
using Panel = UI_SettingPanel;

// What tells the switches apart: the knob, the flag, the setting and the two events.
struct UI_SettingPanel::Switch {
    // Member pointers hold no panel of their own, so the one constant table can be applied to
    // whichever panel is at hand, as in panel.*which.knob.
    Engine::Ref<Engine::Button> Panel::*knob;
    bool Panel::*open;
    bool SettingData::*setting;
    std::string_view onEvent;
    std::string_view offEvent;
};

namespace {

// The music switch raises its "on" event both ways; the payload tells which.
constexpr UI_SettingPanel::Switch kSwitches[] = {
    {&Panel::soundFXBtn, &Panel::soundFXBtnOpen, &SettingData::isSoundFxOn, ProjectConst::OnSettingPanelSFXOn,
     ProjectConst::OnSettingPanelSFXOff},
    {&Panel::musicBtn, &Panel::musicBtnOpen, &SettingData::isMusicOn, ProjectConst::OnSettingPanelMusicOn,
     ProjectConst::OnSettingPanelMusicOn},
    {&Panel::vibrationBtn, &Panel::vibrationBtnOpen, &SettingData::isVibrate, ProjectConst::OnSettingPanelVibrateOn,
     ProjectConst::OnSettingPanelVibrateOff},
};
// These names pick table rows by position, so a change in the order of kSwitches must be matched
// here or a tap would turn another switch.
constexpr const Panel::Switch& kSoundFX = kSwitches[0];
constexpr const Panel::Switch& kMusic = kSwitches[1];
constexpr const Panel::Switch& kVibration = kSwitches[2];

// Takes a member pointer rather than a panel, so the screen is looked up when the hiding happens;
// if a manager or the screen is missing, nothing is hidden.
void HideScreen(Engine::Ref<Engine::GameObject> UI_LogicalManager::*screen) {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    UIManager* panels = UIManager::Instance();
    if (screens && panels && screens->*screen) panels->HidePanel((screens->*screen).Get());
}

} // namespace

// The three flags are marked transient because they are runtime state: the slides begun in
// OnEnable set them from the stored settings.
void UI_SettingPanel::Reflect(Engine::TypeBuilder<UI_SettingPanel>& type) {
    using Engine::kFieldTransient;
    type.Field("popObj", &Panel::popObj)
        .Field("soundFXBtn", &Panel::soundFXBtn)
        .Field("musicBtn", &Panel::musicBtn)
        .Field("vibrationBtn", &Panel::vibrationBtn)
        .Field("closeBtn", &Panel::closeBtn)
        .Field("debugBtn", &Panel::debugBtn)
        .Field("redeemBtn", &Panel::redeemBtn)
        .Field("toggleOpenSprite", &Panel::toggleOpenSprite)
        .Field("toggleCloseSprite", &Panel::toggleCloseSprite)
        .Field("soundFXBtnOpen", &Panel::soundFXBtnOpen, kFieldTransient)
        .Field("musicBtnOpen", &Panel::musicBtnOpen, kFieldTransient)
        .Field("vibrationBtnOpen", &Panel::vibrationBtnOpen, kFieldTransient)
        .Field("redeemInputField", &Panel::redeemInputField)
        .Field("openPos", &Panel::openPos)
        .Field("closePos", &Panel::closePos)
        .Field("testerCode", &Panel::testerCode);
}

// Finds the row by comparing button addresses. A null knob matches no row, even when a switch of
// the panel has no knob set.
const Panel::Switch* UI_SettingPanel::SwitchOf(const UI_SettingPanel& panel, const Engine::Button* knob) {
    for (const Switch& which : kSwitches)
        if (knob && (panel.*which.knob).Get() == knob) return &which;
    return nullptr;
}

void UI_SettingPanel::OnEnable() {
    // Disabling leaves the wiring in place, so a repeated enable has to drop it before wiring
    // again.
    wiring_.Clear();
    wiring_.Wire(kTypeName, soundFXBtn, [this] { OnSoundFXBtnClick(); });
    wiring_.Wire(kTypeName, musicBtn, [this] { OnMusicBtnClick(); });
    wiring_.Wire(kTypeName, vibrationBtn, [this] { OnVibrationBtnClick(); });
    wiring_.Wire(kTypeName, closeBtn, [this] { OnCloseBtnClick(); });
    wiring_.Wire(kTypeName, debugBtn, [this] { OnDebugBtnClick(); });
    wiring_.Wire(kTypeName, redeemBtn, [this] { OnRedeemClick(); });
    // Grows from whatever scale the dialog has now, which is 0 after a completed close.
    if (popObj) Engine::TweenScale(popObj->transform(), glm::vec3(1.0f), kPopSeconds).SetEase(Engine::Ease::InOutCubic);

    PlayerDataManager* players = PlayerDataManager::Instance();
    // With no PlayerDataManager the copy stays empty: the knobs are not moved here, and later
    // slides change the flags but store nothing.
    settingData = players ? std::optional<SettingData>(players->GetSettingData()) : std::nullopt;
    // Only the exact text "true" counts as tester mode; an unset or different value hides the
    // button.
    if (debugBtn) debugBtn->gameObject()->SetActive(SaveManager::GetString(GameConst::IsTester) == "true");
    if (!settingData) return;
    // These slides end like tapped ones, so each also sets its flag and saves the record, with the
    // value it was just read from.
    for (const Switch* which : {&kVibration, &kMusic, &kSoundFX}) {
        Engine::Button* knob = (this->*which->knob).Get();
        if ((*settingData).*which->setting) ToggleOpen(knob, kSettleSeconds);
        else ToggleClose(knob, kSettleSeconds);
    }
}

void UI_SettingPanel::ToggleOpen(Engine::Button* targetBtn, float duration) { Toggle(targetBtn, duration, true); }

void UI_SettingPanel::ToggleClose(Engine::Button* targetBtn, float duration) { Toggle(targetBtn, duration, false); }

// The backdrop picture changes at the start of the slide, while the flag and the setting wait for
// its end.
void UI_SettingPanel::Toggle(Engine::Button* targetBtn, float duration, bool on) {
    if (!targetBtn) return;
    if (Engine::Transform* parent = targetBtn->transform()->parent())
        if (auto* backdrop = parent->gameObject()->GetComponent<Engine::UiImage>())
            backdrop->sprite = on ? toggleOpenSprite : toggleCloseSprite;
    auto* knob = targetBtn->gameObject()->GetComponent<Engine::RectTransform>();
    if (!knob) return;
    // The completion runs later, when the panel or the button may be gone, so it holds Refs and
    // tests the panel before touching it.
    const Engine::Ref<UI_SettingPanel> self(this);
    const Engine::Ref<Engine::Button> target(targetBtn);
    Engine::TweenAnchorPos(knob, on ? openPos : closePos, duration).OnComplete([self, target, on] {
        if (!self) return;
        const Switch* which = SwitchOf(*self, target.Get());
        if (!which) return;
        // The flag follows the knob even when there is no settings record to update.
        self.Get()->*which->open = on;
        if (!self->settingData) return;
        (*self->settingData).*which->setting = on;
        // The whole record is saved, so the other two settings are written as this panel's copy
        // has them.
        if (PlayerDataManager* players = PlayerDataManager::Instance()) players->SaveSetting(*self->settingData);
    });
}

void UI_SettingPanel::OnSwitchClick(const Switch& which) {
    // A slide that outlives the panel would announce a change it can no longer store.
    if (isClosing_) return;
    // Read once before anything starts, so the slide and the event agree: a flag of true slides
    // the knob off and raises offEvent with false.
    const bool wasOpen = this->*which.open;
    Engine::Button* knob = (this->*which.knob).Get();
    if (wasOpen) ToggleClose(knob, kToggleSeconds);
    else ToggleOpen(knob, kToggleSeconds);
    // The payload is the new state. The event goes out when the slide has only begun, so a
    // listener must use the payload and not the stored setting, which may still be the old one.
    if (EventManager* events = EventManager::Instance())
        events->EventTrigger<bool>(wasOpen ? which.offEvent : which.onEvent, !wasOpen);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayToggleSound();
}

void UI_SettingPanel::OnSoundFXBtnClick() { OnSwitchClick(kSoundFX); }
void UI_SettingPanel::OnMusicBtnClick() { OnSwitchClick(kMusic); }
void UI_SettingPanel::OnVibrationBtnClick() { OnSwitchClick(kVibration); }

void UI_SettingPanel::OnCloseBtnClick() {
    isClosing_ = true;
    // The panel stays up for the 0.3 seconds of the shrink and is hidden at its end; with no
    // dialog to shrink it is hidden at once.
    if (popObj)
        Engine::TweenScale(popObj->transform(), glm::vec3(0.0f), kPopSeconds).SetEase(Engine::Ease::InOutCubic).OnComplete([] {
            // Nothing of the panel is captured, so this step does not depend on the panel still
            // existing.
            HideScreen(&UI_LogicalManager::UI_SettingPanel);
        });
    else HideScreen(&UI_LogicalManager::UI_SettingPanel);
    if (GameAudioManager* audio = GameAudioManager::Instance()) audio->PlayBtnSound();
}

void UI_SettingPanel::OnDebugBtnClick() {
    if (UI_LogicalManager* screens = UI_LogicalManager::Instance())
        screens->ShowScreen(screens->UI_DebugPanel, "UI_DebugPanel", PanelDisplayLayer::layer04);
}

void UI_SettingPanel::OnRedeemClick() {
    // A missing input field counts as empty text, which the test below turns down.
    const std::string typed = redeemInputField ? redeemInputField->text() : std::string();
    if (testerCode.empty()) Engine::Log::Error("UI_SettingPanel: no tester code is set; no code is accepted");
    // The check for an empty code is needed because an empty input would otherwise equal it and be
    // accepted.
    if (testerCode.empty() || typed != testerCode) {
        if (UIManager* panels = UIManager::Instance()) panels->ShowTips(std::string(kWrongCodeTip));
        return;
    }
    if (debugBtn) debugBtn->gameObject()->SetActive(true);
    // Writes the flag only when none is stored; an existing value is kept as it is.
    if (SaveManager::GetString(GameConst::IsTester).empty()) SaveManager::SetString(GameConst::IsTester, "true");
}
