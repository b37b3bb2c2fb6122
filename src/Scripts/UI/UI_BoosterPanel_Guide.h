#pragma once
#include "engine/ui/Button.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuidePanel.h"
#include "src/Scripts/UI/GuideCloseButton.h"

#include <string_view>

// The booster bar's tutorial: the first close button shows the second step, the second
// closes the tutorial and marks the booster panel's and the tile counter's tutorials done.
class UI_BoosterPanel_Guide final : public CorvoStudio::Frame::_02_Manager::GuidePanel {
public:
    static constexpr std::string_view kTypeName = "UI_BoosterPanel_Guide";

    Engine::Ref<Engine::Button> Step1closeBtn;
    Engine::Ref<Engine::Button> Step2closeBtn;

    static void Reflect(Engine::TypeBuilder<UI_BoosterPanel_Guide>& type) {
        type.Inherit<GuidePanel>()
            .Field("Step1closeBtn", &UI_BoosterPanel_Guide::Step1closeBtn)
            .Field("Step2closeBtn", &UI_BoosterPanel_Guide::Step2closeBtn);
    }

    // Before the first frame: the tutorial's start, then wires the two buttons.
    void Start() override;
    // When destroyed: unwires them.
    void OnDestroy() override;

    void OnStep1closeBtn();
    void OnStep2closeBtn();

private:
    GuideCloseButton step1_, step2_;
};
