#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/run/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/PanelDisplayLayer.h"
#include "src/Scripts/PlayerData.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

// The start screen: a title block, a middle block, a bottom block and the Start button's holder
// that slide in over the board, a parade of decorative tiles behind them, and the buttons Start,
// Back, Daily reward and Settings. Start sends the blocks away and restores the saved board;
// Back (shown only in play) saves and clears the board and brings the blocks back. The board is
// also saved whenever "OnGameMapChange" is raised and when the application quits in play.
class UI_StartPanel final : public Engine::Behaviour {
public:
    static constexpr std::string_view kTypeName = "UI_StartPanel";
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kTopSlideSeconds = 1.0f;
    static constexpr float kBackdropInSeconds = 0.3f;
    static constexpr float kBackdropOutSeconds = 1.0f;
    static constexpr float kBackdropOutAlpha = -1.0f;
    static constexpr std::string_view kStartPointPath = "StartPanelHexAnimation/StartPoint";
    static constexpr std::string_view kEndPointPath = "StartPanelHexAnimation/EndPoint";
    static constexpr std::string_view kHexSpawnerName = "HexSpawner";

    // Editor data.
    Engine::Ref<Engine::Button> startGameBtn, BackBtn, DailyRewardBtn, GameSettingBtn;
    // Shown with Back during play: frames the whole board.
    Engine::Ref<Engine::Button> FitBtn;
    float spawnInterval = 1.0f;
    Engine::Ref<Engine::RectTransform> Top, Mid, Bot, startBtn;
    Engine::Ref<Engine::GameObject> indicatorPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> prefabList;

    // Runtime state. The four positions are the anchored positions the groups have in the
    // template: where they leave to.
    glm::vec3 TopOriginalPos{0.0f}, MidOriginalPos{0.0f}, BotOriginalPos{0.0f}, StartBtnPos{0.0f};
    Engine::Ref<Engine::UiImage> bgImage;
    Engine::Ref<Engine::GameObject> startPoint, endPoint;
    bool canSpawnNewTile = false;
    float counter = 0.0f;
    std::shared_ptr<PlayerData> playerData;
    Engine::Ref<Engine::GameObject> hexSpawner;
    Engine::Ref<Engine::Transform> GeneratedHextileParent, GeneratedIndicatorParent;

    // When enabled: finds the parade points, the backdrop and the board parents, wires the
    // buttons, notes the groups' positions, starts the entrance and listens to its events.
    void OnEnable() override;
    // When disabled: unwires the buttons and stops listening.
    void OnDisable() override;
    // When destroyed: forgets the parade points.
    void OnDestroy() override;
    // Every frame: the parade.
    void Update() override;

    // When the application is asked to quit: saves the board if it is in play.
    void OnApplicationQuit();
    // True from Start until Back or giving up: the board on screen is the player's.
    bool IsBoardInPlay() const { return isBoardInPlay_; }

    static void Reflect(Engine::TypeBuilder<UI_StartPanel>& type) {
        using P = UI_StartPanel;
        using Engine::kFieldTransient;
        type.Field("startGameBtn", &P::startGameBtn)
            .Field("BackBtn", &P::BackBtn)
            .Field("FitBtn", &P::FitBtn)
            .Field("DailyRewardBtn", &P::DailyRewardBtn)
            .Field("GameSettingBtn", &P::GameSettingBtn)
            .Field("spawnInterval", &P::spawnInterval)
            .Field("Top", &P::Top)
            .Field("Mid", &P::Mid)
            .Field("Bot", &P::Bot)
            .Field("startBtn", &P::startBtn)
            .Field("indicatorPrefab", &P::indicatorPrefab)
            .Field("prefabList", &P::prefabList)
            .Field("TopOriginalPos", &P::TopOriginalPos, kFieldTransient)
            .Field("MidOriginalPos", &P::MidOriginalPos, kFieldTransient)
            .Field("BotOriginalPos", &P::BotOriginalPos, kFieldTransient)
            .Field("StartBtnPos", &P::StartBtnPos, kFieldTransient)
            .Field("bgImage", &P::bgImage, kFieldTransient)
            .Field("startPoint", &P::startPoint, kFieldTransient)
            .Field("endPoint", &P::endPoint, kFieldTransient)
            .Field("canSpawnNewTile", &P::canSpawnNewTile, kFieldTransient)
            .Field("counter", &P::counter, kFieldTransient)
            .Field("hexSpawner", &P::hexSpawner, kFieldTransient)
            .Field("GeneratedHextileParent", &P::GeneratedHextileParent, kFieldTransient)
            .Field("GeneratedIndicatorParent", &P::GeneratedIndicatorParent, kFieldTransient);
    }

private:
    // Button handlers.
    void OnstartGameBtnClick();
    void OnBackBtnClick();
    void OnFitBtnClick();
    void OnDailyRewardBtnClick();
    void OnGameSettingBtnClick();

    // Brings the screen in / sends it away, one group after another.
    void StartElementAnimation();
    // Puts into the object pool every parade tile that can be on the way at once.
    void FillParadePools();
    void RemoveElementAnimation();
    // Daily reward and Settings take taps only while the start screen is in place.
    void SetPopupButtonsInteractable(bool interactable);
    // After every exit: offers the start tutorial until it has been finished.
    void GuideCheck();
    // On "OnFinishGuide": records the start tutorial when it is the one that finished.
    void OnFinishGuide(const Engine::Ref<Engine::GameObject>& guidePanel);
    // On "OnGameOverGiveUpbtnClick": the board was given up; the screen returns.
    void OnGameOverGiveUpbtnClick();
    // On "OnGameMapChange": the board changed; save it.
    void OnGameMapChange();

    // Board restore and save; each does its work at once and ends a frame later.
    Engine::Routine LoadPlayerData();
    Engine::Routine SaveMapData();
    Engine::Routine saveMapData();
    void WriteBoardIntoRecord();

    // One parade tile from the pool, sent from startPoint to endPoint.
    void SpawnPrefab();

    // Shows a screen named like its template field of UI_LogicalManager.
    static void ShowScreen(std::string_view screenName, CorvoStudio::Frame::_02_Manager::PanelDisplayLayer layer);
    void WireButtons();
    void UnwireButtons();

    struct Wiring {
        Engine::Ref<Engine::Button> button;
        int listenerId = 0;
    };
    std::vector<Wiring> wiring_;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
    bool isBoardInPlay_ = false;
    Engine::Tween backdropFade_;
};
