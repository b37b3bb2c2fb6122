/*
 * Loads the real main scene's UI part from its JSON and checks that references, layers, tips and
 * the burst item work together as the scene sets them up. LoadGameRootUi cuts the root node down
 * to the managers and children these tests need, builds the objects, resolves their references and
 * puts the tree into a live scene. SetUp then initialises the managers and keeps the UI manager
 * for the tests. One test inspects the loaded structure, while the other two run frames to watch
 * tips and a burst from start to end. A change to the scene file can therefore break these tests
 * without any code change.
 */
#include "UiTestSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UICollectiveItemTween.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UITips.h"
#include "src/CorvoStudio/FrameworkTypes.h"

#include <memory>
#include <set>

using namespace Engine;
using namespace UiTest;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::LocalizationManager;
using CorvoStudio::Frame::_02_Manager::UICollectiveItemTween;
using CorvoStudio::Frame::_02_Manager::UITips;

namespace {

// The UI half of the main scene's "GameRoot": its event bus, pools, localisation and panel
// manager with the canvases, tips and burst template the scene gives them.
class MainSceneUiTest : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Screen::SetSizePixels(kScreenPixels);
        AssetDatabase::Reset();
        AssetDatabase::SetRoot({});
        TweenRunner::Install();
        loadLog = std::make_unique<ScopedLogCapture>();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with ui still null.
        ASSERT_TRUE(LoadGameRootUi()) << error;
        // The managers are initialised in this order, with the UI manager after the event bus, the
        // pools and the localisation.
        for (auto* manager : std::vector<CorvoStudio::Frame::_02_Manager::ManagerBase<>*>{
                 root->GetComponent<EventManager>(), root->GetComponent<PoolManager>(),
                 root->GetComponent<LocalizationManager>(), root->GetComponent<UIManager>()})
            manager->Init();
        ui = UIManager::Instance();
    }
    void TearDown() override {
        // Tweens can still point at scene objects, so they are stopped before the world is torn
        // down.
        TweenRunner::KillAll();
        FrameworkFixture::TearDown();
        AssetDatabase::Reset();
    }

    // Returns false with the reason in error when the scene cannot be read, built or resolved.
    // root is set before the references are resolved, so a non-null root alone does not mean
    // success.
    bool LoadGameRootUi() {
        auto scene = AssetDatabase::ReadJson("scenes/Main", ".scene.json", error);
        if (!scene) return false;
        Json node;
        for (const Json& candidate : (*scene)["roots"])
            if (candidate.value("name", "") == "GameRoot") node = candidate;
        const std::set<std::string> managers{"EventManager", "PoolManager", "LocalizationManager",
                                             "UIManager"};
        // Only direct children are filtered. Whatever hangs below a kept child, such as the layers
        // of a canvas, stays whole.
        const std::set<std::string> children{"PoolRoot", "Canvas", "WorldCanvas"};
        Json keptComponents = Json::array(), keptChildren = Json::array();
        for (const Json& component : node["components"])
            if (managers.contains(component["type"].get<std::string>())) keptComponents.push_back(component);
        for (const Json& child : node["children"])
            if (children.contains(child.value("name", ""))) keptChildren.push_back(child);
        // node is a copy of the scene's entry, so the cut-down lists replace those in the copy and
        // leave the parsed scene as it was.
        node["components"] = keptComponents;
        node["children"] = keptChildren;
        sceneJson = node;

        // Building takes two passes: first all objects are made, then their fields are read. A
        // field may refer to an object that comes later in the tree, so references can be resolved
        // only once the whole tree exists.
        TreeBuilder builder(AssetDatabase::PrefabSource());
        root = builder.Build(sceneJson, nullptr, error);
        if (!root) return false;
        auto refs = TreeRefResolver::ForScene({root});
        AssetDatabase::AttachAssetLookups(refs);
        if (!builder.ReadFields(refs, error)) return false;
        Scene* live = World::CreateScene("Main");
        World::MoveRootToScene(root, live);
        World::SetActiveScene(live);
        // Activation is refreshed last, when the fields are filled and the root is in the active
        // scene.
        World::RefreshActivation(std::vector<GameObject*>{root});
        return true;
    }

    std::unique_ptr<ScopedLogCapture> loadLog; // from loading to the end of the test
    std::string error;
    Json sceneJson;
    GameObject* root = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(MainSceneUiTest, TheManagerReachesBothCanvasesTheirLayersTheTipsAndTheBurstItem) {
    ASSERT_NE(ui, nullptr);
    // The capture began before loading, so a missing asset or unresolved reference that logs a
    // warning fails here with its text.
    for (const auto& [level, line] : loadLog->Lines()) EXPECT_LT(level, LogLevel::Warning) << line;
    EXPECT_EQ(ui->_canvas->Path(), "GameRoot/Canvas");
    EXPECT_EQ(ui->_canvas->GetComponent<Canvas>()->renderMode, CanvasRenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(ui->worldCanvas->GetComponent<Canvas>()->renderMode, CanvasRenderMode::WorldSpace);
    const Ref<GameObject> screen[] = {ui->layer01, ui->layer02, ui->layer03, ui->layer04, ui->layer05};
    const Ref<GameObject> world[] = {ui->Wlayer01, ui->Wlayer02, ui->Wlayer03, ui->Wlayer04, ui->Wlayer05};
    // Index i stands for the layer named with i + 1: index 0 is "layer01" and must also be the
    // canvas's first child.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "layer0" + std::to_string(i + 1);
        // Fatal, because the lines below go through these references.
        ASSERT_TRUE(screen[i] && world[i]) << name;
        EXPECT_EQ(screen[i]->name(), name);
        EXPECT_EQ(screen[i]->parent(), ui->_canvas.Get());
        EXPECT_EQ(screen[i]->transform()->GetSiblingIndex(), i) << "stacked in order";
        EXPECT_EQ(world[i]->parent(), ui->worldCanvas.Get());
        const auto* rect = screen[i]->GetComponent<RectTransform>();
        // Anchors at 0 and 1 with no extra size stretch the layer over its whole canvas, whatever
        // the resolution.
        EXPECT_EQ(rect->anchorMin, glm::vec2(0.0f));
        EXPECT_EQ(rect->anchorMax, glm::vec2(1.0f));
        EXPECT_EQ(rect->sizeDelta, glm::vec2(0.0f));
    }
    EXPECT_EQ(GameObject::Find("GameRoot/Canvas/layer02"), ui->layer02.Get())
        << "the path screens look things up by";

    ASSERT_TRUE(ui->UITips);
    EXPECT_GT(ui->UITips->transform()->GetSiblingIndex(), ui->layer05->transform()->GetSiblingIndex())
        << "tips draw over every layer";
    EXPECT_TRUE(ui->UITips->infoText);
    EXPECT_TRUE(ui->UITips->animator);

    ASSERT_TRUE(ui->collectivItemPrefab);
    EXPECT_NE(ui->collectivItemPrefab->GetComponent<UiImage>(), nullptr);
    EXPECT_NE(ui->collectivItemPrefab->GetComponent<UICollectiveItemTween>(), nullptr);
    // The upper end is left out of the draw, so equal ends would give one fixed count; the scene
    // must leave a real range.
    EXPECT_LT(ui->itemRandNum.x, ui->itemRandNum.y);
}

TEST_F(MainSceneUiTest, TipsFadeInAndOutInTurnOnTheScenesToast) {
    Text* label = ui->UITips->infoText.Get();
    EXPECT_EQ(label->alpha(), 0.0f) << "nothing shows before the first tip";
    // Both tips are requested before any frame runs, so the second has to wait for the first.
    // After 40 frames the first is showing, after 240 the second, and after 440 both are gone.
    ui->ShowTips("地块已用完");
    ui->ShowTips("获得5个地块");
    RunFrames(40);
    EXPECT_EQ(label->text, "地块已用完");
    EXPECT_GT(label->alpha(), 0.9f);
    EXPECT_EQ(label->fontFamily, "Noto Sans CJK SC");
    RunFrames(200);
    EXPECT_EQ(label->text, "获得5个地块");
    RunFrames(200);
    EXPECT_FALSE(ui->UITips->isShow);
    EXPECT_EQ(label->alpha(), 0.0f) << "faded out after the last tip";
}

TEST_F(MainSceneUiTest, ABurstOfTheScenesItemsReturnsToThePool) {
    GameObject* target = GameObject::Create("Num", ui->layer02->transform());
    // A burst needs a target with a rectangle; without one it is reported as an error and makes no
    // items.
    target->AddComponent<RectTransform>();
    ui->ShowCollectiveItem(target);
    const int count = ui->itemNum;
    EXPECT_GE(count, ui->itemRandNum.x);
    EXPECT_LT(count, ui->itemRandNum.y);
    // No sprite list is passed, so the icon checked here does not come from the test.
    for (const auto& image : ui->itemList)
        EXPECT_NE(image->sprite.Get(), nullptr) << "the tile icon";
    // These frames must outlast the pop-in, the flight and the delay of the last item. With a
    // slower burst in the scene, some items would still be on their way and the count below would
    // fall short.
    RunFrames(150);
    Transform* pool = root->GetComponent<PoolManager>()->PoolRoot->transform()->Find("CollectiveItem");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->childCount(), count);
}

} // namespace
