#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/LogicalManagerBase.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/PanelDisplayLayer.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimplePinchAndScroll.h"
#include "src/Scripts/UIArgs.h"

#include <string>
#include <string_view>
#include <vector>

// Wires the game's screens: holds the template of every screen, opens the always-present ones
// when the game starts, opens and closes the tile-placement panel, and locks and unlocks the
// camera's drag. The template fields carry the names of their screens.
class UI_LogicalManager final : public CorvoStudio::Frame::_02_Manager::LogicalManagerBase<UI_LogicalManager> {
public:
    static constexpr std::string_view kTypeName = "UI_LogicalManager";
    static constexpr std::string_view kTileNumPath = "GameRoot/Canvas/layer02/UI_TileSpawnList/TileNum/Num";
    using Layer = CorvoStudio::Frame::_02_Manager::PanelDisplayLayer;

    // Screen templates, set in the scene; those of screens not built yet stay empty.
    Engine::Ref<Engine::GameObject> UI_TileSpawnList;
    Engine::Ref<Engine::GameObject> UI_TilePlacePanel;
    Engine::Ref<Engine::GameObject> UI_InGameMissionPanel;
    Engine::Ref<Engine::GameObject> UI_StartPanel;
    Engine::Ref<Engine::GameObject> UI_DailyRewardsPanel;
    Engine::Ref<Engine::GameObject> UI_SettingPanel;
    Engine::Ref<Engine::GameObject> UI_DailyRewardGetPanel;
    Engine::Ref<Engine::GameObject> UI_BoosterPanel;
    Engine::Ref<Engine::GameObject> UI_BoosterPanel_Guide;
    Engine::Ref<Engine::GameObject> UI_StartPanel_Guide;
    Engine::Ref<Engine::GameObject> UI_GameConnectionScorePanel;
    Engine::Ref<Engine::GameObject> UI_GameConnectionScorePanel_Guide;
    Engine::Ref<Engine::GameObject> UI_InGameMissionPanel_Guide;
    Engine::Ref<Engine::GameObject> UI_GameOverPanel;
    Engine::Ref<Engine::GameObject> UI_VedioRewardPanel;
    Engine::Ref<Engine::GameObject> UI_LuckyRewardPanel;
    Engine::Ref<Engine::GameObject> UI_FirstInitialLoginAndPopup;
    Engine::Ref<Engine::GameObject> UI_Zephra_LuckyWheel_01;
    Engine::Ref<Engine::GameObject> UI_DebugPanel;

    // True while the start screen is away and the board is in play.
    bool isStartPanelClear = false;
    // The camera's drag; set in the scene.
    Engine::Ref<CorvoStudio::Tools::SimplePinchAndScroll> PinchAndScroll;

    // The tile counter's number label: where collect bursts that bring tiles fly to.
    Engine::GameObject* UI_TileNumObj() const { return tileNumObj_.Get(); }

    // When the game root starts, after every framework manager: builds the wheel template's
    // segments, opens the tile counter, the start screen and the mission panel, finds the
    // counter's label and listens to the offer and start-screen events.
    void Init() override;
    // When destroyed: stops listening.
    void OnDestroy() override;

    // On "OnUI_TilePlacePanelShow": opens the placement panel with the offer; an open panel
    // keeps its own offer.
    void ShowTilePlacePanel(const UIArgs& uiArgs);
    void CloseTilePlacePanel();
    void ShowInGameMissionPanel();
    void HideInGameMissionPanel();
    // On "OnStartPanelClear": whether the board is in play. The play screens the start screen
    // covers (missions, stars, boosters) are not drawn while it is up.
    void OnStartPanelClear(bool isTure);
    // Whether a screen belongs to play and hides under the start screen.
    static bool IsPlayScreen(std::string_view screenName);
    // The camera drag works again / stops (a full-screen pop-up opened).
    void CanPinchAndScroll();
    void CanNotPinchAndScroll();

    // Shows a screen template on a layer through the panel manager and returns the new
    // instance; a template the scene does not set yet is skipped with a warning (once per
    // screen), an open one gives null.
    Engine::GameObject* ShowScreen(const Engine::Ref<Engine::GameObject>& screenTemplate, std::string_view screenName,
                                   Layer layer);
    // The template field of the screen with that name, null when unknown or unset.
    Engine::GameObject* TemplateNamed(std::string_view screenName) const;
    // The object name of that screen's template (what its tutorial flag is stored under);
    // the screen's own name while the scene sets no template.
    std::string TemplateName(std::string_view screenName) const;

    // When the application is asked to quit: saves the board while it is in play.
    void OnApplicationQuit();

    static void Reflect(Engine::TypeBuilder<UI_LogicalManager>& type);

private:
    // Makes the wheel template's segments from its configuration, before any showing.
    void BuildWheelTemplate();

    // Draws or hides every graphic of a play screen, keeping the ones it turned off.
    void SetPlayScreenDrawn(Engine::GameObject& screen, bool drawn);

    Engine::Ref<Engine::GameObject> tileNumObj_;
    // The graphics of play screens turned off while the start screen is up.
    std::vector<Engine::Ref<Engine::Graphic>> hiddenPlayGraphics_;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
};
