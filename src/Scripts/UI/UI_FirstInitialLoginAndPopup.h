#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"

#include <string_view>
#include <utility>
#include <vector>

// The first-start panel: the privacy pop-up (agree, disagree) until consent is on record,
// and the login button. Agreeing starts both SDKs; disagreeing stores the refusal and quits.
// A login that succeeds closes the panel; a failed or cancelled one shows a tip.
class UI_FirstInitialLoginAndPopup final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_FirstInitialLoginAndPopup";
    static constexpr std::string_view kLoginFailTip = "登录失败，请检查账户与密码";
    static constexpr std::string_view kLoginCanceledTip = "登录被取消了，请重新登录";

    Engine::Ref<Engine::Button> loginButton, agreeBtn, disagreeBtn;
    Engine::Ref<Engine::GameObject> popup;

    // When enabled: shows the pop-up while consent is missing (or starts both SDKs when it is
    // given), wires the buttons and listens to the login events.
    void OnEnable() override;
    // When destroyed: unwires the buttons and stops listening.
    void OnDestroy() override;

    void OnAgreeBtnClicked();
    void OnDisAgreeBtnClicked();
    void OnloginButtonClicked();
    // On "LoginSuccess": hides the panel, which destroys it.
    void OnLoginSuccess();
    // On "LoginFail" and "LoginCanceled": a tip; the panel stays.
    void OnLoginFail();
    void OnloginCanceled();

    static void Reflect(Engine::TypeBuilder<UI_FirstInitialLoginAndPopup>& type) {
        type.Field("loginButton", &UI_FirstInitialLoginAndPopup::loginButton)
            .Field("agreeBtn", &UI_FirstInitialLoginAndPopup::agreeBtn)
            .Field("disagreeBtn", &UI_FirstInitialLoginAndPopup::disagreeBtn)
            .Field("popup", &UI_FirstInitialLoginAndPopup::popup);
    }

private:
    void Bind(const Engine::Ref<Engine::Button>& button, void (UI_FirstInitialLoginAndPopup::*handler)());

    std::vector<std::pair<Engine::Ref<Engine::Button>, int>> buttonListeners_;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
