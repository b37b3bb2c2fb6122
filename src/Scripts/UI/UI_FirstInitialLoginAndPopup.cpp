/*
 * Gates the start of the SDKs on stored privacy consent and runs the login from the same panel.
 * OnEnable reads the saved answer: a pass starts both SDKs at once, while any other value opens
 * the pop-up and wires its two buttons. A login press only starts an attempt through SDKManager;
 * the result arrives later as one of three events, which either hide the panel or show a tip.
 * Button listeners and event subscriptions are kept so that OnDestroy can remove them.
 */
#include "src/Scripts/UI/UI_FirstInitialLoginAndPopup.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::SDKManager;
using CorvoStudio::Frame::_02_Manager::UIManager;
using CorvoStudio::Frame::_03_System::SaveManager;

namespace {

// Reached from stored consent or from the agree button. Without an SDKManager neither SDK starts.
void InitBothSdks() {
    SDKManager* sdk = Require<SDKManager>("UI_FirstInitialLoginAndPopup", "the SDKs do not start");
    if (!sdk) return;
    sdk->InitAdSDK();
    sdk->InitPallasSDK();
}

// The tip is silently dropped when there is no UIManager.
void ShowTip(std::string_view tip) {
    if (UIManager* panels = UIManager::Instance()) panels->ShowTips(std::string(tip));
}

} // namespace

void UI_FirstInitialLoginAndPopup::OnEnable() {
    const std::string privacy = SaveManager::GetString(GameConst::CheckPrivacyPopup);
    // Only the exact pass value counts. A stored PrivacyPopupReject therefore leads to the pop-up
    // again on the next start.
    if (privacy == GameConst::PrivacyPopupPass) {
        InitBothSdks();
    } else {
        // Empty, a refusal, or anything unreadable: ask again.
        if (popup) popup->SetActive(true);
        else Engine::Log::Error("UI_FirstInitialLoginAndPopup: no privacy pop-up set; consent cannot be given");
        Bind(agreeBtn, &UI_FirstInitialLoginAndPopup::OnAgreeBtnClicked);
        Bind(disagreeBtn, &UI_FirstInitialLoginAndPopup::OnDisAgreeBtnClicked);
    }
    Bind(loginButton, &UI_FirstInitialLoginAndPopup::OnloginButtonClicked);
    // A repeated enable must not subscribe twice, or one login result would run its handler twice.
    if (!subscriptions_.Empty()) return;
    if (EventManager::Instance()) {
        using CorvoStudio::Frame::_01_Base::Bind;
        // The using declaration in this block makes Bind mean the framework's handler template.
        // Without it the name would find this class's own Bind, which wires buttons.
        subscriptions_.Listen(GameConst::LoginSuccess, Bind<&UI_FirstInitialLoginAndPopup::OnLoginSuccess>(this));
        subscriptions_.Listen(GameConst::LoginFail, Bind<&UI_FirstInitialLoginAndPopup::OnLoginFail>(this));
        subscriptions_.Listen(GameConst::LoginCanceled, Bind<&UI_FirstInitialLoginAndPopup::OnloginCanceled>(this));
    } else {
        Engine::Log::Error("UI_FirstInitialLoginAndPopup: no EventManager; login results will not reach it");
    }
}

void UI_FirstInitialLoginAndPopup::OnDestroy() {
    // Each listener is removed by the id AddListener returned. The listeners hold a raw this, so
    // they must not outlive the panel.
    for (auto& [button, id] : buttonListeners_)
        if (button) button->onClick.RemoveListener(id);
    buttonListeners_.clear();
    subscriptions_.Clear();
}

void UI_FirstInitialLoginAndPopup::Bind(const Engine::Ref<Engine::Button>& button,
                                        void (UI_FirstInitialLoginAndPopup::*handler)()) {
    // An unset button is logged and skipped, so the remaining buttons still get wired.
    if (!button) {
        Engine::Log::Error("UI_FirstInitialLoginAndPopup: a button is not set");
        return;
    }
    buttonListeners_.emplace_back(button, button->onClick.AddListener([this, handler] { (this->*handler)(); }));
}

void UI_FirstInitialLoginAndPopup::OnAgreeBtnClicked() {
    InitBothSdks();
    if (popup) popup->SetActive(false);
    // Storing the pass value is what lets the next OnEnable start the SDKs without asking.
    SaveManager::SetString(GameConst::CheckPrivacyPopup, GameConst::PrivacyPopupPass);
}

void UI_FirstInitialLoginAndPopup::OnDisAgreeBtnClicked() {
    if (popup) popup->SetActive(false);
    // The answer is stored before Quit is requested, and no SDK is started on this path.
    SaveManager::SetString(GameConst::CheckPrivacyPopup, GameConst::PrivacyPopupReject);
    Engine::Application::Quit();
}

// Every press starts a new attempt; its end comes back as one of the login events.
void UI_FirstInitialLoginAndPopup::OnloginButtonClicked() {
    if (SDKManager* sdk = SDKManager::Instance()) sdk->PallasStartLogin();
    else Engine::Log::Error("Login failed: no SDKManager");
}

void UI_FirstInitialLoginAndPopup::OnLoginSuccess() {
    UI_LogicalManager* screens = UI_LogicalManager::Instance();
    UIManager* panels = UIManager::Instance();
    // The panel is identified to UIManager by its template from UI_LogicalManager, not by this
    // instance.
    if (screens && panels && screens->UI_FirstInitialLoginAndPopup) panels->HidePanel(screens->UI_FirstInitialLoginAndPopup.Get());
    else Engine::Log::Error("UI_FirstInitialLoginAndPopup: no panel manager or template to close the panel with");
}

// Leaves the login button wired, so the player can simply press it again.
void UI_FirstInitialLoginAndPopup::OnLoginFail() { ShowTip(kLoginFailTip); }

void UI_FirstInitialLoginAndPopup::OnloginCanceled() { ShowTip(kLoginCanceledTip); }
