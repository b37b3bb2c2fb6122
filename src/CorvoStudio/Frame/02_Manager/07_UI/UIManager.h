#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/PanelDisplayLayer.h"

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class RectTransform;
class Sprite;
class UiImage;
} // namespace Engine

namespace CorvoStudio::Frame::_02_Manager {

class UITips;

// The panel manager: a screen-space canvas and a world-space canvas with five display
// layers each, at most one live instance per panel template (destroyed when hidden), toast
// tips shown one after another, and the collect burst of item images flying to a target.
class UIManager final : public ManagerBase<UIManager> {
public:
    static constexpr std::string_view kTypeName = "UIManager";

    Engine::Ref<Engine::GameObject> _canvas;
    Engine::Ref<Engine::GameObject> layer01, layer02, layer03, layer04, layer05;
    Engine::Ref<_02_Manager::UITips> UITips;
    Engine::Ref<Engine::Transform> layer01Transform, layer02Transform, layer03Transform, layer04Transform, layer05Transform;
    glm::vec2 _referenceResolutions{1080.0f, 1920.0f}; // the size the layouts are drawn for
    Engine::Ref<Engine::GameObject> worldCanvas;
    Engine::Ref<Engine::GameObject> Wlayer01, Wlayer02, Wlayer03, Wlayer04, Wlayer05;
    Engine::Ref<Engine::GameObject> collectivItemPrefab;
    int positionMin = -100, PositionMax = 100;
    int ratationMin = -30, rotationMax = 30;
    glm::ivec2 itemRandNum{3, 6};
    float tweenDelay = 0.05f;
    Engine::Ref<Engine::Transform> Wlayer01Transform, Wlayer02Transform, Wlayer03Transform, Wlayer04Transform, Wlayer05Transform;
    // Template → its live instance, in the order shown.
    using PanelEntries = std::vector<std::pair<Engine::Ref<Engine::GameObject>, Engine::Ref<Engine::GameObject>>>;
    PanelEntries panelDictionary;
    std::vector<Engine::Ref<Engine::UiImage>> itemList;
    int itemNum = 0;

    // When the game root starts: publishes the manager, takes the screen size as the
    // reference resolution and sets up the canvas.
    void Init() override;
    void CanvasInit();

    // A new instance of the template on the layer, named like the template; nothing when
    // the template is missing (logged) or already shown.
    Engine::GameObject* ShowPanel(const Engine::GameObject* panelPrefab, PanelDisplayLayer layer, bool wordSpace = false);
    void HidePanel(const Engine::GameObject* panelPrefab);
    void HidePanel(std::string_view panelPrefabName);
    bool IsPanelShowed(const Engine::GameObject* panelPrefab) const;
    bool IsPanelShowed(std::string_view panelPrefabName) const;
    Engine::GameObject* GetPanelShowed(const Engine::GameObject* panelPrefab) const;

    void ShowTips(const std::string& infoText);
    void ShowCollectiveItem(Engine::GameObject* targetobj);
    void ShowCollectiveItem(Engine::GameObject* targetobj, const std::vector<Engine::Ref<Engine::Sprite>>& sprites);

    static void Reflect(Engine::TypeBuilder<UIManager>& type);

private:
    // The cached container of the layer on either canvas; null when missing.
    Engine::Transform* LayerContainer(PanelDisplayLayer layer, bool wordSpace) const;
    PanelEntries::const_iterator FindShown(const Engine::GameObject* panelPrefab) const;
    // Takes the burst's items from the pool into itemList, placed around the canvas centre
    // under the target.
    void GenerateItems(Engine::RectTransform& targetRect);
};

} // namespace CorvoStudio::Frame::_02_Manager
