#pragma once
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuidePanel.h"
#include "src/Scripts/UIArgs.h"

#include <string>
#include <string_view>

// The start screen's tutorial: "Step1" tap a slot, "Step2" turn the offered tile three
// times by swiping, "Step3" confirm it.
class UI_StartPanel_Guide final : public CorvoStudio::Frame::_02_Manager::GuidePanel {
public:
    static constexpr std::string_view kTypeName = "UI_StartPanel_Guide";

    // The rotation step's text, counting the swipes.
    Engine::Ref<Engine::Text> step2Tmp;
    int RotateTimes = 0;

    static void Reflect(Engine::TypeBuilder<UI_StartPanel_Guide>& type) {
        type.Inherit<GuidePanel>()
            .Field("step2Tmp", &UI_StartPanel_Guide::step2Tmp)
            .Field("RotateTimes", &UI_StartPanel_Guide::RotateTimes, Engine::kFieldTransient);
    }

    // The rotation step's text after n swipes.
    static std::string RotationText(int rotateTimes);

    // Before the first frame: the tutorial's start, then listens to the slot, swipe and
    // confirmation events.
    void Start() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // On "OnIndicatorClick": a slot was pressed.
    void OnIndicatorClick(const Engine::Ref<Engine::Transform>& slot);
    // On "OnTileRotationStart": the offered tile turns. Only turns count, not swipe requests:
    // a drag before a tile is offered turns nothing, and a long swipe asks several times
    // while the tile turns once. Counted during the swipe step only.
    void OnTileRotationStart() { CountRotation(); }
    // On "OnUI_TilePlacePanelClick": the offered tile was confirmed.
    void OnUI_TilePlacePanelClick(const UIArgs& uiArgs);

private:
    void CountRotation();

    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
