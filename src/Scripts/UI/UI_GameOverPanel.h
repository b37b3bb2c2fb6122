#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIPanel.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/UI/ButtonWiring.h"

#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

class HexSpawner;

// Shown when the stack is empty: continue by watching the revive video (the tiles come with
// its reward), or give up, which clears the board and the stars and starts a fresh map.
class UI_GameOverPanel final : public CorvoStudio::Frame::_02_Manager::UIPanel {
public:
    static constexpr std::string_view kTypeName = "UI_GameOverPanel";
    static constexpr float kPopupSeconds = 0.6f;
    static constexpr std::string_view kHexSpawnerName = "HexSpawner";
    static constexpr std::string_view kVirtualCameraPath = "Camera/Virtual Camera";
    // Where the view starts on a fresh map.
    static constexpr glm::vec3 kFreshMapCameraPosition{0.0f, 9.0f, -7.5f};

    // Editor data.
    Engine::Ref<Engine::GameObject> popup;
    Engine::Ref<Engine::Button> continuBtn, giveUpBtn;

    // Runtime state.
    std::shared_ptr<::PlayerData> PlayerData;
    Engine::Ref<::HexSpawner> HexSpawner;
    Engine::Ref<Engine::GameObject> cmCamera;

    // When enabled: wires the buttons, pops the dialog up and finds the record, the spawner and
    // the virtual camera.
    void OnEnable() override;
    // When disabled: unwires.
    void OnDisable() override;
    // Every frame, after the frame's events: the panel closes once tiles came back or are on
    // their way (a mission paid as the stack ran out), so it never asks for a revive it need not.
    void LateUpdate() override;

    // The game is over: the stack is empty and no mission is about to pay tiles.
    static bool IsOutOfTiles();
    // The panel's texts are the same in every language.
    void OnLanguageChange() override {}

    void OnContinuBtnClick();
    void OnGiveUpBtnClick();

    static void Reflect(Engine::TypeBuilder<UI_GameOverPanel>& type);

private:
    void Hide();

    ButtonWiring wiring_;
    // The panel answers once; a second press before it is gone does nothing.
    bool answered_ = false;
};
