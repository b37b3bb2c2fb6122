#pragma once
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuidePanel.h"
#include "src/Scripts/UI/GuideCloseButton.h"

#include <string_view>

// The star panel's tutorial: its explanation box grows in; one step, closed by its button.
class UI_GameConnectionScorePanel_Guide final : public CorvoStudio::Frame::_02_Manager::GuidePanel {
public:
    static constexpr std::string_view kTypeName = "UI_GameConnectionScorePanel_Guide";

    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::GameObject> popup;

    static void Reflect(Engine::TypeBuilder<UI_GameConnectionScorePanel_Guide>& type) {
        type.Inherit<GuidePanel>()
            .Field("closeBtn", &UI_GameConnectionScorePanel_Guide::closeBtn)
            .Field("popup", &UI_GameConnectionScorePanel_Guide::popup);
    }

    // Before the first frame: the tutorial's start, grows the box in and wires the button.
    void Start() override;
    // When destroyed: unwires it.
    void OnDestroy() override;

    // Finishes the step ("OnFinishGuide" records it) and closes the tutorial.
    void OnCloseBtnClick();

private:
    GuideCloseButton close_;
};
