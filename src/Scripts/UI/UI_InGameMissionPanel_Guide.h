#pragma once
#include "engine/ui/Button.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuidePanel.h"
#include "src/Scripts/UI/GuideCloseButton.h"

#include <string_view>

// The mission panel's tutorial: one step, closed by its button.
class UI_InGameMissionPanel_Guide final : public CorvoStudio::Frame::_02_Manager::GuidePanel {
public:
    static constexpr std::string_view kTypeName = "UI_InGameMissionPanel_Guide";

    Engine::Ref<Engine::Button> closeBtn;

    static void Reflect(Engine::TypeBuilder<UI_InGameMissionPanel_Guide>& type) {
        type.Inherit<GuidePanel>().Field("closeBtn", &UI_InGameMissionPanel_Guide::closeBtn);
    }

    // Before the first frame: the tutorial's start, then wires the close button.
    void Start() override;
    // When destroyed: unwires it.
    void OnDestroy() override;

    // Finishes the step ("OnFinishGuide" records it) and closes the tutorial.
    void OnCliseBtnClick();

private:
    GuideCloseButton close_;
};
