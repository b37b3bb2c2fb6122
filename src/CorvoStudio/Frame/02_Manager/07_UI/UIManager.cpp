/*
 * Shows and hides UI panels on the layers of a screen canvas and a world canvas, and plays the
 * burst of items that fly to a UI target. Init sets up scaling and caches the layer transforms,
 * which ShowPanel needs to place a panel. The panel dictionary pairs each prefab with its one live
 * instance, and showing, hiding and querying all go through it. A burst first takes its items from
 * the pool and places them, then starts their tweens; from there each item returns itself.
 */
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UICollectiveItemTween.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UITips.h"
#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

#include <algorithm>

namespace CorvoStudio::Frame::_02_Manager {

namespace {

// A whole number from low to high, both included.
int RangeInclusive(int low, int high) {
    // One is added because the engine's integer range leaves out its upper end: -100 to 100 is
    // asked for as Range(-100, 101).
    return Engine::Random::Range(low, high + 1);
}

// Gives the layout the placement the Transform was given (the layout would otherwise put
// the object back where its anchored position says).
void KeepTransformPlacement(Engine::RectTransform& rect) {
    // Adds the gap between where the transform is and where the layout would put it. If the
    // transform is at (120, 50), the layout gives (100, 50) and the anchored position is (10, 0),
    // it becomes (30, 0).
    const glm::vec2 placed(rect.transform()->localPosition());
    rect.anchoredPosition += placed - rect.LocalPivotPosition();
}

} // namespace

void UIManager::Reflect(Engine::TypeBuilder<UIManager>& type) {
    using Engine::kFieldTransient;
    // The transient fields are rebuilt while running: the layer transforms by CanvasInit, the item
    // list and count by each burst.
    type.Field("_canvas", &UIManager::_canvas)
        .Field("layer01", &UIManager::layer01)
        .Field("layer02", &UIManager::layer02)
        .Field("layer03", &UIManager::layer03)
        .Field("layer04", &UIManager::layer04)
        .Field("layer05", &UIManager::layer05)
        .Field("UITips", &UIManager::UITips)
        .Field("layer01Transform", &UIManager::layer01Transform, kFieldTransient)
        .Field("layer02Transform", &UIManager::layer02Transform, kFieldTransient)
        .Field("layer03Transform", &UIManager::layer03Transform, kFieldTransient)
        .Field("layer04Transform", &UIManager::layer04Transform, kFieldTransient)
        .Field("layer05Transform", &UIManager::layer05Transform, kFieldTransient)
        .Field("_referenceResolutions", &UIManager::_referenceResolutions)
        .Field("worldCanvas", &UIManager::worldCanvas)
        .Field("Wlayer01", &UIManager::Wlayer01)
        .Field("Wlayer02", &UIManager::Wlayer02)
        .Field("Wlayer03", &UIManager::Wlayer03)
        .Field("Wlayer04", &UIManager::Wlayer04)
        .Field("Wlayer05", &UIManager::Wlayer05)
        .Field("collectivItemPrefab", &UIManager::collectivItemPrefab)
        .Field("positionMin", &UIManager::positionMin)
        .Field("PositionMax", &UIManager::PositionMax)
        .Field("ratationMin", &UIManager::ratationMin)
        .Field("rotationMax", &UIManager::rotationMax)
        .Field("itemRandNum", &UIManager::itemRandNum)
        .Field("tweenDelay", &UIManager::tweenDelay)
        .Field("Wlayer01Transform", &UIManager::Wlayer01Transform, kFieldTransient)
        .Field("Wlayer02Transform", &UIManager::Wlayer02Transform, kFieldTransient)
        .Field("Wlayer03Transform", &UIManager::Wlayer03Transform, kFieldTransient)
        .Field("Wlayer04Transform", &UIManager::Wlayer04Transform, kFieldTransient)
        .Field("Wlayer05Transform", &UIManager::Wlayer05Transform, kFieldTransient)
        .Field("itemList", &UIManager::itemList, kFieldTransient)
        .Field("itemNum", &UIManager::itemNum, kFieldTransient);
}

void UIManager::Init() {
    ManagerBase<UIManager>::Init();
    // The layouts are drawn for the reference resolution set in the scene; taking the screen
    // size here instead would make every layout one pixel per unit, too big on small screens
    // and too small on large ones.
    CanvasInit();
}

void UIManager::CanvasInit() {
    if (auto* scaler = _canvas ? _canvas->GetComponent<Engine::CanvasScaler>() : nullptr) {
        // A landscape screen such as 1920 by 1080 gives a match of 1; portrait and square screens
        // give 0. The screen's shape is read only here, so a later rotation does not change the
        // match by itself.
        scaler->referenceResolution = _referenceResolutions;
        scaler->matchWidthOrHeight =
            Engine::Screen::heightPixels() < Engine::Screen::widthPixels() ? 1.0f : 0.0f;
    } else {
        Engine::Log::Error("CorvoFramework: UIManager's _canvas has no canvas scaler; the UI is not scaled");
    }
    // Collects the names of absent layers so that one warning covers them all, for example
    // "layer02, Wlayer05".
    std::string missing;
    const auto cache = [&missing](const Engine::Ref<Engine::GameObject>& layer,
                                  Engine::Ref<Engine::Transform>& cached, const char* name) {
        // An absent layer stores null, which LayerContainer later passes on as having no
        // container.
        cached = layer ? layer->transform() : nullptr;
        if (!layer) missing += std::string(missing.empty() ? "" : ", ") + name;
    };
    cache(layer01, layer01Transform, "layer01");
    cache(layer02, layer02Transform, "layer02");
    cache(layer03, layer03Transform, "layer03");
    cache(layer04, layer04Transform, "layer04");
    cache(layer05, layer05Transform, "layer05");
    cache(Wlayer01, Wlayer01Transform, "Wlayer01");
    cache(Wlayer02, Wlayer02Transform, "Wlayer02");
    cache(Wlayer03, Wlayer03Transform, "Wlayer03");
    cache(Wlayer04, Wlayer04Transform, "Wlayer04");
    cache(Wlayer05, Wlayer05Transform, "Wlayer05");
    if (!missing.empty())
        Engine::Log::Warning("CorvoFramework: UIManager has no container for " + missing +
                             "; panels shown there stay on the canvas root");
}

Engine::Transform* UIManager::LayerContainer(PanelDisplayLayer layer, bool wordSpace) const {
    // Both tables must stay in the order of the enumeration, as its value is used directly as the
    // index: layer03 is 2 and picks the third entry.
    const Engine::Ref<Engine::Transform>* screen[] = {&layer01Transform, &layer02Transform, &layer03Transform,
                                                      &layer04Transform, &layer05Transform};
    const Engine::Ref<Engine::Transform>* world[] = {
        &Wlayer01Transform, &Wlayer02Transform, &Wlayer03Transform, &Wlayer04Transform, &Wlayer05Transform};
    const auto index = static_cast<int32_t>(layer);
    // The enumeration can carry any number cast to it, so values outside the tables are turned
    // away before indexing.
    if (index < 0 || index > 4) return nullptr;
    return (wordSpace ? world : screen)[index]->Get();
}

auto UIManager::FindShown(const Engine::GameObject* panelPrefab) const -> PanelEntries::const_iterator {
    // Compares prefab addresses, not names, so two prefabs with the same name count as different
    // panels.
    return std::find_if(panelDictionary.begin(), panelDictionary.end(),
                        [&](const auto& entry) { return entry.first.Get() == panelPrefab; });
}

Engine::GameObject* UIManager::ShowPanel(const Engine::GameObject* panelPrefab, PanelDisplayLayer layer,
                                         bool wordSpace) {
    if (!panelPrefab) {
        Engine::Log::Error("CorvoFramework: 面板显示失败！要显示的面板预制体为null");
        return nullptr;
    }
    // A prefab has at most one instance. Showing it again gives null, not the live panel, which
    // GetPanelShowed returns.
    if (FindShown(panelPrefab) != panelDictionary.end()) return nullptr;

    Engine::GameObject* canvasRoot = (wordSpace ? worldCanvas : _canvas).Get();
    if (!canvasRoot)
        Engine::Log::Error(std::string("CorvoFramework: UIManager has no ") +
                           (wordSpace ? "worldCanvas" : "_canvas") + " to show \"" + panelPrefab->name() +
                           "\" on");
    // Without a canvas the panel is still created, with no parent, and can still move to its layer
    // container below.
    Engine::Transform* rootTransform = canvasRoot ? canvasRoot->transform() : nullptr;
    // World space starts from the template's world pose, screen space from its local one;
    // either way the layout rectangle then places it on the canvas.
    Engine::GameObject* instance = Engine::Instantiate(panelPrefab, rootTransform, wordSpace);
    if (!instance) return nullptr;
    auto* rect = instance->GetComponent<Engine::RectTransform>();
    // Laid out on the canvas root first, so the placement kept below is the real one.
    if (rect) rect->ApplyLayoutUpwards();
    instance->SetName(panelPrefab->name());
    // Registered before the layer is looked up, so a panel left on the canvas root still counts as
    // shown and can be hidden. The const_cast only serves the reference type; the prefab is not
    // changed here.
    panelDictionary.emplace_back(
        Engine::Ref<Engine::GameObject>(const_cast<Engine::GameObject*>(panelPrefab)),
        Engine::Ref<Engine::GameObject>(instance));

    if (Engine::Transform* container = LayerContainer(layer, wordSpace)) {
        // Last child: draws over the panels already on the layer.
        instance->transform()->SetParent(container, true);
        // The new parent may have another origin or size, so the anchored position is corrected to
        // keep the panel where the canvas root had it.
        if (rect) KeepTransformPlacement(*rect);
    } else {
        // One is added to match the layer names: layer03 has the value 2 and is reported as 3.
        Engine::Log::Error("CorvoFramework: UIManager has no container for layer " +
                           std::to_string(static_cast<int32_t>(layer) + 1) + "; \"" + panelPrefab->name() +
                           "\" stays on the canvas root");
    }
    return instance;
}

void UIManager::HidePanel(const Engine::GameObject* panelPrefab) {
    if (!panelPrefab) {
        Engine::Log::Error("CorvoFramework: 要隐藏的面板预制体为null");
        return;
    }
    const auto shown = FindShown(panelPrefab);
    // Hiding a panel that is not shown does nothing and logs nothing.
    if (shown == panelDictionary.end()) return;
    // Out of the registry now; the object itself goes at the end of the frame.
    Engine::Object::Destroy(shown->second);
    // Erased last, because the iterator is still needed to reach the instance.
    panelDictionary.erase(shown);
}

void UIManager::HidePanel(std::string_view panelPrefabName) {
    // Only the first entry with this name is hidden. The dictionary may hold several, as it is
    // keyed by prefab and not by name.
    for (const auto& [prefab, instance] : panelDictionary)
        if (prefab && prefab->name() == panelPrefabName) {
            // This call erases the entry that the loop is standing on, so the loop must end right
            // after it.
            HidePanel(prefab.Get());
            return;
        }
}

bool UIManager::IsPanelShowed(const Engine::GameObject* panelPrefab) const {
    // Null is refused before the search, since it would match an entry whose prefab reference has
    // become empty.
    return panelPrefab && FindShown(panelPrefab) != panelDictionary.end();
}

bool UIManager::IsPanelShowed(std::string_view panelPrefabName) const {
    return std::any_of(panelDictionary.begin(), panelDictionary.end(), [&](const auto& entry) {
        // The reference is tested first because the name can only be read from a prefab that still
        // exists.
        return entry.first && entry.first->name() == panelPrefabName;
    });
}

Engine::GameObject* UIManager::GetPanelShowed(const Engine::GameObject* panelPrefab) const {
    // As in IsPanelShowed, null must not reach the search, where it could match an emptied
    // reference.
    if (!panelPrefab) return nullptr;
    const auto shown = FindShown(panelPrefab);
    return shown == panelDictionary.end() ? nullptr : shown->second.Get();
}

void UIManager::ShowTips(const std::string& infoText) {
    if (UITips)
        UITips->AddTip(infoText);
    else
        Engine::Log::Error("CorvoFramework: UIManager has no tips panel to show \"" + infoText + "\"");
}

void UIManager::ShowCollectiveItem(Engine::GameObject* targetobj) {
    // With no sprites given, the items keep the image they already have.
    ShowCollectiveItem(targetobj, {});
}

void UIManager::ShowCollectiveItem(Engine::GameObject* targetobj,
                                   const std::vector<Engine::Ref<Engine::Sprite>>& sprites) {
    // Forgets the previous burst without stopping it: its items still in flight hold their own
    // tweens and go back to the pool by themselves.
    itemList.clear();
    itemNum = 0;
    auto* targetRect = targetobj ? targetobj->GetComponent<Engine::RectTransform>() : nullptr;
    if (!targetRect) {
        Engine::Log::Error("CorvoFramework: the collect burst needs a UI target with a RectTransform");
        return;
    }
    // Places every item before any tween starts. If it fails early, the list is empty and the loop
    // below does nothing.
    GenerateItems(*targetRect);
    for (size_t i = 0; i < itemList.size(); ++i) {
        Engine::UiImage* image = itemList[i].Get();
        auto* item = image ? image->gameObject()->GetComponent<UICollectiveItemTween>() : nullptr;
        if (!item) {
            Engine::Log::Error("CorvoFramework: collectivItemPrefab has no UICollectiveItemTween");
            // Without the tween component the item could not return itself, so it is pushed back
            // here.
            if (image) Tools::CorvoExtention::GameObjectPushPool(image->gameObject());
            continue;
        }
        // The whole list: the last sprite may be picked too.
        if (!sprites.empty())
            item->SetSprite(sprites[Engine::Random::Range(0, static_cast<int>(sprites.size()))]);
        // The items pop in together but leave one after another: with a tweenDelay of 0.05, the
        // item at index 4 waits 0.2 seconds after its pop-in.
        item->PlayTween(static_cast<float>(i) * tweenDelay, targetRect);
    }
}

void UIManager::GenerateItems(Engine::RectTransform& targetRect) {
    PoolManager* pools = PoolManager::Instance();
    if (!collectivItemPrefab || !pools) {
        Engine::Log::Error(std::string("CorvoFramework: the collect burst needs ") +
                           (pools ? "collectivItemPrefab" : "the pool manager"));
        return;
    }
    // Items start around the canvas centre, offsets in canvas units (scaled to the screen).
    glm::vec3 canvasCentre(0.0f);
    // Without a canvas rectangle the burst starts around the world origin, at scale 1.
    float canvasScale = 1.0f;
    if (auto* canvasRect = _canvas ? _canvas->GetComponent<Engine::RectTransform>() : nullptr) {
        // The layout is brought up to date first, because the corners are measured from it.
        canvasRect->ApplyLayoutUpwards();
        const auto corners = canvasRect->GetWorldCorners();
        // Corners 0 and 2 are diagonal opposites, so their average is the centre: (0, 0) and
        // (1920, 1080) give (960, 540).
        canvasCentre = (corners[0] + corners[2]) * 0.5f;
        if (const auto* canvas = _canvas->GetComponent<Engine::Canvas>()) canvasScale = canvas->scaleFactor();
    }
    // The items become children of the target, so its own placement has to be current before
    // theirs is worked out against it.
    targetRect.ApplyLayoutUpwards();
    // Equal (or inverted) ends give exactly x items.
    const int count = Engine::Random::Range(itemRandNum.x, itemRandNum.y);
    // The upper end is left out here, unlike in RangeInclusive: an itemRandNum of (5, 10) gives 5
    // to 9 items. A count of zero or less makes none.
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* object = pools->GetGameObject(collectivItemPrefab.Get());
        auto* image = object ? object->GetComponent<Engine::UiImage>() : nullptr;
        if (!image) {
            Engine::Log::Error("CorvoFramework: collectivItemPrefab has no image");
            if (object) pools->PushGameObject(object);
            // Stops instead of skipping, as further copies of the same prefab would most likely
            // fail too. Items already placed stay in the list and still fly.
            break;
        }
        const int dx = RangeInclusive(positionMin, PositionMax);
        const int dy = RangeInclusive(positionMin, PositionMax);
        Engine::Transform* transform = object->transform();
        // The offset is scaled so the spread looks the same at any screen size: a dx of 100 at a
        // canvas scale of 1.5 moves the item 150 world units.
        transform->SetPosition(canvasCentre + glm::vec3(static_cast<float>(dx), static_cast<float>(dy), 0.0f) * canvasScale);
        // Only the turn around z is random; the flight later brings it back to zero.
        transform->SetEulerAngles({0.0f, 0.0f, static_cast<float>(RangeInclusive(ratationMin, rotationMax))});
        // Position and rotation are set in world space, so they come before the new parent, which
        // is told to keep them.
        transform->SetParent(targetRect.transform(), true);
        // Follows the parent change, since the anchored position is corrected against the new
        // parent's layout.
        KeepTransformPlacement(*Engine::RectTransform::Ensure(*object));
        // The image is stored rather than the object; ShowCollectiveItem gets back to the object
        // through it.
        itemList.emplace_back(image);
    }
    // Counts the items really placed, which is fewer than count when the loop stopped early.
    itemNum = static_cast<int>(itemList.size());
}

} // namespace CorvoStudio::Frame::_02_Manager
