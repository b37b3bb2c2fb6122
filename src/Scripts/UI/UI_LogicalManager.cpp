/*
 * Opens and closes the game's screens from templates set in the scene, and keeps play screens
 * undrawn while the start screen is up. Screens opened here go through ShowScreen, which hands the
 * template to the panel manager and reports what is missing. Init opens the first screens and then
 * subscribes to the events that open the placement panel and clear the start screen.
 * isStartPanelClear decides whether a play screen is drawn, and hiddenPlayGraphics_ remembers
 * which graphics were switched off, so that exactly those come back.
 */
#include "src/Scripts/UI/UI_LogicalManager.h"

#include "engine/core/Log.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/Scripts/ProjectConst.h"
#include "src/Scripts/UI/UI_StartPanel.h"
#include "src/Scripts/UI/UI_TilePlacePanel.h"
#include "src/Scripts/UI/Zephra/UIZephraLuckyWheel01.h"

#include <set>
#include <string>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::UIManager;

namespace {

using TemplateField = Engine::Ref<Engine::GameObject> UI_LogicalManager::*;
// Ties a screen's name to the member holding its template. Reflect and TemplateNamed both read the
// table, so one new entry makes a template both settable and findable by name.
struct ScreenField {
    std::string_view name;
    TemplateField field;
};

// Every template field, in declaration order, named like its screen.
constexpr ScreenField kScreenFields[] = {
    {"UI_TileSpawnList", &UI_LogicalManager::UI_TileSpawnList},
    {"UI_TilePlacePanel", &UI_LogicalManager::UI_TilePlacePanel},
    {"UI_InGameMissionPanel", &UI_LogicalManager::UI_InGameMissionPanel},
    {"UI_StartPanel", &UI_LogicalManager::UI_StartPanel},
    {"UI_DailyRewardsPanel", &UI_LogicalManager::UI_DailyRewardsPanel},
    {"UI_SettingPanel", &UI_LogicalManager::UI_SettingPanel},
    {"UI_DailyRewardGetPanel", &UI_LogicalManager::UI_DailyRewardGetPanel},
    {"UI_BoosterPanel", &UI_LogicalManager::UI_BoosterPanel},
    {"UI_BoosterPanel_Guide", &UI_LogicalManager::UI_BoosterPanel_Guide},
    {"UI_StartPanel_Guide", &UI_LogicalManager::UI_StartPanel_Guide},
    {"UI_GameConnectionScorePanel", &UI_LogicalManager::UI_GameConnectionScorePanel},
    {"UI_GameConnectionScorePanel_Guide", &UI_LogicalManager::UI_GameConnectionScorePanel_Guide},
    {"UI_InGameMissionPanel_Guide", &UI_LogicalManager::UI_InGameMissionPanel_Guide},
    {"UI_GameOverPanel", &UI_LogicalManager::UI_GameOverPanel},
    {"UI_VedioRewardPanel", &UI_LogicalManager::UI_VedioRewardPanel},
    {"UI_LuckyRewardPanel", &UI_LogicalManager::UI_LuckyRewardPanel},
    {"UI_FirstInitialLoginAndPopup", &UI_LogicalManager::UI_FirstInitialLoginAndPopup},
    {"UI_Zephra_LuckyWheel_01", &UI_LogicalManager::UI_Zephra_LuckyWheel_01},
    {"UI_DebugPanel", &UI_LogicalManager::UI_DebugPanel},
};

} // namespace

void UI_LogicalManager::Reflect(Engine::TypeBuilder<UI_LogicalManager>& type) {
    for (const ScreenField& screen : kScreenFields) type.Field(std::string(screen.name), screen.field);
    type.Field("isStartPanelClear", &UI_LogicalManager::isStartPanelClear, Engine::kFieldTransient)
        .Field("PinchAndScroll", &UI_LogicalManager::PinchAndScroll);
}

// The base class is initialised first and the wheel template configured before any screen opens
// here. The event manager is checked last because its absence should cost only the subscriptions,
// not the screens already shown.
void UI_LogicalManager::Init() {
    CorvoStudio::Frame::_02_Manager::LogicalManagerBase<UI_LogicalManager>::Init();
    BuildWheelTemplate();
    ShowScreen(UI_TileSpawnList, "UI_TileSpawnList", Layer::layer02);
    ShowScreen(UI_StartPanel, "UI_StartPanel", Layer::layer03);
    // Searched after the first two screens are opened, so that a path leading into either of them
    // can be found.
    tileNumObj_ = Engine::GameObject::Find(kTileNumPath);
    if (!tileNumObj_) Engine::Log::Warning("UI_LogicalManager: no tile counter label at " + std::string(kTileNumPath));
    // While isStartPanelClear is false, ShowScreen opens this panel undrawn; OnStartPanelClear
    // brings its graphics back.
    ShowInGameMissionPanel();
    if (!Require<EventManager>("UI_LogicalManager", "the placement panel never opens")) return;
    subscriptions_.Listen(ProjectConst::OnUI_TilePlacePanelShow, Bind<&UI_LogicalManager::ShowTilePlacePanel>(this));
    subscriptions_.Listen(ProjectConst::OnStartPanelClear, Bind<&UI_LogicalManager::OnStartPanelClear>(this));
}

void UI_LogicalManager::OnDestroy() { subscriptions_.Clear(); }

void UI_LogicalManager::BuildWheelTemplate() {
    // An unset template is no error at this point; ShowScreen reports it if the wheel is ever
    // opened.
    if (!UI_Zephra_LuckyWheel_01) return;
    using Wheel = CorvoStudio::Frame::_03_System::UIZephraLuckyWheel01;
    if (auto* wheel = UI_Zephra_LuckyWheel_01->GetComponent<Wheel>()) wheel->InitConfig();
    else Engine::Log::Error("UI_LogicalManager: the UI_Zephra_LuckyWheel_01 template has no UIZephraLuckyWheel01");
}

// Returns the shown object, or null when the template or the panel manager is missing, so callers
// must test the result before using it.
Engine::GameObject* UI_LogicalManager::ShowScreen(const Engine::Ref<Engine::GameObject>& screenTemplate,
                                                  std::string_view screenName, Layer layer) {
    if (!screenTemplate) {
        // Shared by all calls, so a missing template is reported once per screen name however
        // often the screen is asked for: emplace gives true only for a name not yet in the set.
        static std::set<std::string, std::less<>> reported;
        if (reported.emplace(screenName).second)
            Engine::Log::Warning("UI_LogicalManager: the scene sets no template for " + std::string(screenName) +
                                 " yet; it is not shown");
        return nullptr;
    }
    UIManager* panels = UIManager::Instance();
    if (!panels) {
        Engine::Log::Error("UI_LogicalManager: no UIManager; " + std::string(screenName) + " is not shown");
        return nullptr;
    }
    Engine::GameObject* shown = panels->ShowPanel(screenTemplate.Get(), layer);
    // A play screen opened under the start screen (the booster bar at its entrance) waits for Start.
    if (shown && !isStartPanelClear && IsPlayScreen(screenName)) SetPlayScreenDrawn(*shown, false);
    return shown;
}

// Null means either an unknown name or a known screen whose template is not set; callers cannot
// tell the two apart.
Engine::GameObject* UI_LogicalManager::TemplateNamed(std::string_view screenName) const {
    for (const ScreenField& screen : kScreenFields)
        if (screen.name == screenName) return (this->*screen.field).Get();
    return nullptr;
}

// Falls back to the name asked for, so the result is usable even without a template:
// "UI_SettingPanel" with none set gives "UI_SettingPanel".
std::string UI_LogicalManager::TemplateName(std::string_view screenName) const {
    const Engine::GameObject* screenTemplate = TemplateNamed(screenName);
    return screenTemplate ? screenTemplate->name() : std::string(screenName);
}

void UI_LogicalManager::ShowTilePlacePanel(const UIArgs& uiArgs) {
    Engine::GameObject* panel = ShowScreen(UI_TilePlacePanel, "UI_TilePlacePanel", Layer::layer02);
    if (!panel) return;
    // The leading :: picks the component class, because inside this class the plain name means the
    // template member. The arguments go to the shown instance, so the panel has to be opened
    // first.
    if (auto* placePanel = panel->GetComponent<::UI_TilePlacePanel>()) placePanel->SetUIArgs(uiArgs);
    else Engine::Log::Error("UI_LogicalManager: the UI_TilePlacePanel template has no UI_TilePlacePanel component");
}

void UI_LogicalManager::CloseTilePlacePanel() {
    UIManager* panels = UIManager::Instance();
    // The panel manager is given the template, not the shown instance, just as when the panel was
    // opened.
    if (panels && UI_TilePlacePanel) panels->HidePanel(UI_TilePlacePanel.Get());
}

void UI_LogicalManager::ShowInGameMissionPanel() {
    ShowScreen(UI_InGameMissionPanel, "UI_InGameMissionPanel", Layer::layer02);
}

void UI_LogicalManager::HideInGameMissionPanel() {
    UIManager* panels = UIManager::Instance();
    if (panels && UI_InGameMissionPanel) panels->HidePanel(UI_InGameMissionPanel.Get());
}

void UI_LogicalManager::OnStartPanelClear(bool isTure) {
    // Stored before the manager is looked up, so later ShowScreen calls follow the new state even
    // if nothing can be redrawn now.
    isStartPanelClear = isTure;
    UIManager* panels = UIManager::Instance();
    if (!panels) return;
    // These must be the same three screens that IsPlayScreen names. ShowScreen hides by that list
    // and this loop restores, so a screen added only there would stay undrawn. Screens not open at
    // the moment are skipped.
    for (const Engine::Ref<Engine::GameObject>* screen : {&UI_InGameMissionPanel, &UI_GameConnectionScorePanel, &UI_BoosterPanel})
        if (Engine::GameObject* shown = *screen ? panels->GetPanelShowed(screen->Get()) : nullptr)
            SetPlayScreenDrawn(*shown, isTure);
}

bool UI_LogicalManager::IsPlayScreen(std::string_view screenName) {
    return screenName == "UI_InGameMissionPanel" || screenName == "UI_GameConnectionScorePanel" ||
           screenName == "UI_BoosterPanel";
}

// Switches the graphics, not the objects, so an undrawn screen stays active and its components can
// go on handling events.
void UI_LogicalManager::SetPlayScreenDrawn(Engine::GameObject& screen, bool drawn) {
    if (drawn) {
        // The list is shared by all play screens. Entries belonging to another screen are kept,
        // this screen's are enabled and removed, and references to destroyed graphics are dropped
        // along the way.
        std::erase_if(hiddenPlayGraphics_, [&screen](const Engine::Ref<Engine::Graphic>& graphic) {
            if (graphic && !graphic->transform()->IsChildOf(screen.transform())) return false;
            if (graphic) graphic->SetEnabled(true);
            return true;
        });
        return;
    }
    for (Engine::Graphic* graphic : screen.GetComponentsInChildren<Engine::Graphic>(true)) {
        // Graphics that were already off are not recorded, so restoring does not turn them on: of
        // 5 graphics with 2 off, 3 are hidden and the same 3 return. It also keeps a second hide
        // from recording anything twice.
        if (!graphic->enabled()) continue;
        graphic->SetEnabled(false);
        hiddenPlayGraphics_.emplace_back(graphic);
    }
}

void UI_LogicalManager::CanPinchAndScroll() {
    // A pop-up closing as the game quits may outlive the camera; a missing drag is reported
    // when a pop-up stops it.
    if (PinchAndScroll) PinchAndScroll->isUIPanelOpen = false;
}

// The lock is a single flag, not a count: one call to CanPinchAndScroll releases it, however many
// pop-ups have set it.
void UI_LogicalManager::CanNotPinchAndScroll() {
    if (PinchAndScroll) PinchAndScroll->isUIPanelOpen = true;
    else Engine::Log::Warning("UI_LogicalManager: no camera drag in the scene to lock");
}

// Passes the quit on to the start screen's component if that screen is open; otherwise it does
// nothing.
void UI_LogicalManager::OnApplicationQuit() {
    UIManager* panels = UIManager::Instance();
    Engine::GameObject* startPanel = panels ? panels->GetPanelShowed(UI_StartPanel.Get()) : nullptr;
    if (auto* screen = startPanel ? startPanel->GetComponent<::UI_StartPanel>() : nullptr) screen->OnApplicationQuit();
}
