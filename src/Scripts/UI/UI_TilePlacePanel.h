#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/Scripts/UIArgs.h"

#include <optional>
#include <string_view>

// The confirm panel of a placement: shown while a tile is on offer at a free slot. Confirm
// places it (one tile leaves the stack), close takes the offer back; the start screen's Back
// closes it as close does. It answers once: after confirm or close it ignores both.
class UI_TilePlacePanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_TilePlacePanel";

    Engine::Ref<Engine::Button> checkBtn;
    Engine::Ref<Engine::Button> closeBtn;
    // The offer the panel was opened for; set right after the panel is created.
    std::optional<::UIArgs> UIArgs;

    void SetUIArgs(const ::UIArgs& uiArgs) { UIArgs = uiArgs; }

    // When created: wires the buttons and listens to "OnBackBtnClick".
    void Awake() override;
    // When destroyed: unwires and stops listening.
    void OnDestroy() override;

    // Confirm: closes the panel, takes one tile from the stack, raises the placement, the count
    // change (-1) and the connected sides, then "OnGameMapChange" so the board is saved with
    // the tile the player just paid for.
    void OnCheckBtnClick();
    // Close: closes the panel and raises "OnUI_TilePlacePanelClickClose".
    void OnCloseBtnClick();
    // On "OnBackBtnClick": as close.
    void OnBackBtnClick() { OnCloseBtnClick(); }

    static void Reflect(Engine::TypeBuilder<UI_TilePlacePanel>& type) {
        type.Field("checkBtn", &UI_TilePlacePanel::checkBtn).Field("closeBtn", &UI_TilePlacePanel::closeBtn);
    }

private:
    // True the first time: the panel has not answered its offer yet.
    bool TakeAnswer();

    int checkListener_ = 0;
    int closeListener_ = 0;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
    bool answered_ = false;
};
