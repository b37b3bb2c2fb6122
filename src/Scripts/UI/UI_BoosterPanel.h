#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/Subscriptions.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIPanel.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/UI/ButtonWiring.h"
#include "src/Scripts/UIArgs.h"

#include <array>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BoosterController;

// The in-game bar of the four boosters (eliminate, refresh, undo, tile pack), each showing how
// many the player holds. A booster held is used; one not held opens the reward-video panel
// with it and two random items. The bar also runs the eliminate dialogue: pick a placed tile,
// then confirm (the panel removes it) or cancel.
class UI_BoosterPanel final : public CorvoStudio::Frame::_02_Manager::UIPanel {
public:
    static constexpr std::string_view kTypeName = "UI_BoosterPanel";
    static constexpr float kButtonTweenSeconds = 0.3f;
    static constexpr float kHighlightAlpha = 0.15f;
    static constexpr float kHighlightPulseSeconds = 0.6f;
    static constexpr float kHighlightFadeSeconds = 0.1f;
    static constexpr float kMarkerHeight = 0.1f;
    static constexpr std::string_view kHexSpawnerName = "HexSpawner";
    static constexpr std::string_view kIndicatorParentName = "GeneratedIndicatorParent";
    static constexpr int kTilePackTiles = 5;

    // Editor data.
    Engine::Ref<Engine::Button> btnEliminate, btnRefresh, btnUndo, btnTilePack, btnCancel, btnDealEliminate;
    Engine::Ref<Engine::UiImage> eliminateBg;
    Engine::Ref<Engine::GameObject> tileChooseIndicatorPrefab;
    Engine::Ref<Engine::Text> removerNum, refresherNum, undoNum, tilePackNum;
    std::vector<std::string> randRewardItemID;
    std::vector<int> randRewardItemNum;

    // Runtime state.
    Engine::Ref<HexTile> currentChooseTile;
    Engine::Ref<HexTile> lastChooseTile;
    glm::vec3 indicatorPrefabScale{1.0f};
    std::shared_ptr<PlayerData> playerData;
    Engine::Ref<BoosterController> boosterController;
    Engine::Ref<Engine::GameObject> hexSpawner;
    Engine::Ref<Engine::Transform> GeneratedIndicatorParent;

    // When enabled: finds the spawner and its free-slot parent.
    void OnEnable() override;
    // Before the first frame: finds the controller, wires the buttons, notes the marker's
    // scale, listens to the events, shows the counts and offers the tutorial.
    void Start() override;
    // When destroyed: unwires the buttons and stops listening.
    void OnDestroy() override;
    // The bar's texts are the same in every language.
    void OnLanguageChange() override {}

    // Buttons.
    void OnBtnEliminateClick();
    void OnBtnRefreshClick();
    void OnBtnUndoClick();
    void OnBtnTilePack();
    void OnCancelBtnClick();
    // On "OnBackBtnClick" and "OnGameOverGiveUpbtnClick": leaving play ends a removal being
    // chosen, as Cancel does.
    void OnLeavePlay();
    // On "OnUI_TileSpawnListNumChange": an empty stack (game over) ends it too.
    void OnUI_TileSpawnListNumChange(int change);
    void OnDealEliminateBtnClick();

    // Events.
    // A tile is on offer: the bar folds away. (A slot press with an empty stack or tray offers
    // nothing, and nothing would bring the bar back.)
    void OnUI_TilePlacePanelShow(const UIArgs& args);
    void OnUI_TilePlacePanelClick(const UIArgs& args);
    void OnUI_TilePlacePanelClickClose();
    void OnEliminateTileChoose(const Engine::Ref<HexTile>& hexTile);
    void OnBtnUndoInteractiveFalse();
    void OnBtnUndoInteractiveTure();
    void OnBoosterNumChange();

    // The four buttons come back, usable, growing to full size; the cancel button goes.
    void ShowAllBtn();
    // The four buttons become unusable and shrink away; with isShowCancleBtn the cancel button
    // comes once the eliminate button is gone.
    void HideAllBtn(bool isShowCancleBtn);
    void ShowCancelBtn();
    void HideCancelBtn();
    // Opens the reward-video panel with the booster asked for and two random items.
    void ShowAdRewardPanel(const std::string& mItemId, int mItemRewardNum);

    static void Reflect(Engine::TypeBuilder<UI_BoosterPanel>& type);

private:
    void SetLabels();
    void SetLabel(const Engine::Ref<Engine::Text>& label, int count);
    void SaveRecord();
    // Takes the marker off the tile picked before; the current pick keeps its record.
    void HidelastChooseTileIndicator();
    // What Cancel does but its sound: the bar back, the pick and its marker dropped, picking off.
    void EndEliminate(bool showSlots);
    bool IsEliminating() const;
    void ShowCurrentChooseTileIndicator();
    static void ReturnMarker(HexTile* tile, std::string_view markerName);

    ButtonWiring wiring_;
    std::array<Engine::Tween, 4> buttonTweens_;
    Engine::Tween highlightTween_;
    CorvoStudio::Frame::_02_Manager::Subscriptions subscriptions_;
    // From the start of an undo until its tile is gone: the undo button stays unusable even
    // when the bar comes back meanwhile.
    bool isUndoRunning_ = false;
};
