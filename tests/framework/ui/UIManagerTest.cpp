/*
 * Shows and hides panels through the UI manager and checks its registry, the layer each panel
 * lands on, its lifetime and its log lines. A template given to ShowPanel yields one instance
 * under the chosen layer, and the registry then finds it by template or by name. Hiding takes the
 * entry out at once while the object itself lasts until the frame ends, so tests that look at
 * destruction have to run a frame. CountingPanel makes the language event and the freshness of a
 * copy visible. The last test covers how Init sets up the canvas scaler.
 */
#include "UiTestSupport.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIPanel.h"

#include <tuple>

using namespace Engine;
using namespace UiTest;
using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::UIPanel;

namespace {

// A panel that counts the language changes it saw and keeps a value the test changes.
class CountingPanel final : public UIPanel {
public:
    static constexpr std::string_view kTypeName = "CountingPanel";
    int value = 1;
    int languageChanges = 0;
    // The reflected description takes over the base panel's fields and adds value, which the
    // hiding test expects to find again in a shown copy. languageChanges is left out and starts at
    // 0 in each new panel.
    static void Reflect(TypeBuilder<CountingPanel>& type) {
        type.Inherit<UIPanel>().Field("value", &CountingPanel::value);
    }
    void OnLanguageChange() override { ++languageChanges; }
};

class UIManagerTest : public UiManagerFixture {
protected:
    // This hides the base fixture's static function of the same name, so the base version has to
    // be called by hand. Registration happens once, before any test adds the panel to a template.
    static void SetUpTestSuite() {
        UiManagerFixture::SetUpTestSuite();
        TypeRegistry::Register<CountingPanel>();
    }
    static void RaiseLanguageChange() { EventManager::Instance()->EventTrigger(GameConst::UpdateLanguage); }
};

TEST_F(UIManagerTest, ShowingAShownTemplateGivesNothingAndKeepsTheFirstInstance) {
    GameObject* prefab = MakeTemplate("UI_StartPanel");
    GameObject* first = ui->ShowPanel(prefab, PanelDisplayLayer::layer03);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "UI_StartPanel") << "the instance is named like its template";
    EXPECT_NE(first, prefab);

    // A refused show returns null and not the panel already on screen. A caller who wants that one
    // asks GetPanelShowed, as below.
    EXPECT_EQ(ui->ShowPanel(prefab, PanelDisplayLayer::layer03), nullptr);
    EXPECT_EQ(ui->ShowPanel(prefab, PanelDisplayLayer::layer05), nullptr) << "not even on another layer";
    EXPECT_EQ(ui->layer03->transform()->childCount(), 1);
    EXPECT_EQ(ui->layer05->transform()->childCount(), 0);
    EXPECT_EQ(ui->GetPanelShowed(prefab), first);
    EXPECT_EQ(first->parent(), ui->layer03.Get());
}

TEST_F(UIManagerTest, HidingDestroysAtFrameEndAndTheNextShowStartsFromTheTemplate) {
    GameObject* prefab = MakeTemplate("UI_Settings");
    prefab->AddComponent<CountingPanel>()->value = 7;
    // A Ref turns empty when its object is destroyed, so it can be tested after the frame in which
    // a raw pointer would dangle.
    Ref<GameObject> first(ui->ShowPanel(prefab, PanelDisplayLayer::layer03));
    ASSERT_TRUE(first);
    RunFrames(1);
    auto* panel = first->GetComponent<CountingPanel>();
    EXPECT_EQ(panel->languageChanges, 1) << "once before its first frame";
    RaiseLanguageChange();
    EXPECT_EQ(panel->languageChanges, 2) << "and on every language change";
    // The change is made on the instance alone. If it reached the template, the second show would
    // start with 99 and not 7.
    panel->value = 99;

    ui->HidePanel(prefab);
    EXPECT_FALSE(ui->IsPanelShowed(prefab)) << "out of the registry at once";
    EXPECT_EQ(ui->GetPanelShowed(prefab), nullptr);
    EXPECT_TRUE(first) << "the object lives to the end of the frame";
    RunFrames(1);
    EXPECT_FALSE(first);
    // The capture starts after the panel is gone, so it holds only what this one event writes.
    ScopedLogCapture log;
    RaiseLanguageChange();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the destroyed panel dropped its subscription";

    GameObject* second = ui->ShowPanel(prefab, PanelDisplayLayer::layer03);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<CountingPanel>()->value, 7) << "a fresh copy of the template";
    // No frame has run since the second show, so the first language call has not come yet.
    EXPECT_EQ(second->GetComponent<CountingPanel>()->languageChanges, 0);
}

TEST_F(UIManagerTest, HidingByASharedNameHidesOnlyTheFirstShown) {
    // Two templates share a name but count as separate panels: a pointer tells them apart, while a
    // name finds whichever was shown first.
    GameObject* guideA = MakeTemplate("UI_Guide");
    GameObject* guideB = MakeTemplate("UI_Guide");
    GameObject* other = MakeTemplate("UI_Mission");
    ui->ShowPanel(other, PanelDisplayLayer::layer02);
    ui->ShowPanel(guideA, PanelDisplayLayer::layer05);
    ui->ShowPanel(guideB, PanelDisplayLayer::layer05);

    // The mission panel was shown before both guides yet is passed over, because the name is
    // matched first and the order counts only among equals.
    ui->HidePanel("UI_Guide");
    EXPECT_FALSE(ui->IsPanelShowed(guideA));
    EXPECT_TRUE(ui->IsPanelShowed(guideB));
    EXPECT_TRUE(ui->IsPanelShowed(other));
    EXPECT_TRUE(ui->IsPanelShowed("UI_Guide")) << "the second still carries the name";

    ui->HidePanel("UI_Guide");
    EXPECT_FALSE(ui->IsPanelShowed("UI_Guide"));
    // A name nobody carries changes nothing.
    ui->HidePanel("UI_Nothing");
    EXPECT_TRUE(ui->IsPanelShowed(other));
}

TEST_F(UIManagerTest, QueriesOfMissingOrHiddenTemplatesAnswerNothing) {
    GameObject* hidden = MakeTemplate("UI_Hidden");
    // The capture starts after the template is made, so only the queries and the hide calls can
    // write to it.
    ScopedLogCapture log;
    // Asking about a null template is quiet, unlike showing or hiding one, which writes a log
    // line.
    EXPECT_FALSE(ui->IsPanelShowed(nullptr));
    EXPECT_FALSE(ui->IsPanelShowed(hidden));
    EXPECT_FALSE(ui->IsPanelShowed("UI_Hidden"));
    EXPECT_EQ(ui->GetPanelShowed(nullptr), nullptr);
    EXPECT_EQ(ui->GetPanelShowed(hidden), nullptr);
    ui->HidePanel(hidden);
    ui->HidePanel("UI_Hidden");
    EXPECT_TRUE(log.Lines().empty()) << "hiding what is not shown is quiet";
}

TEST_F(UIManagerTest, AMissingTemplateWritesItsLogLine) {
    const std::tuple<const char*, std::function<void()>, const char*> cases[] = {
        {"ShowPanel", [this] { EXPECT_EQ(ui->ShowPanel(nullptr, PanelDisplayLayer::layer02), nullptr); },
         "CorvoFramework: 面板显示失败！要显示的面板预制体为null"},
        {"HidePanel", [this] { ui->HidePanel(static_cast<const GameObject*>(nullptr)); },
         "CorvoFramework: 要隐藏的面板预制体为null"},
    };
    for (const auto& [operation, call, line] : cases) {
        ScopedLogCapture log;
        call();
        // Fatal, so the entry at index 0 is read only when there is exactly one. The text is
        // compared whole, so a change of wording has to be made here as well.
        ASSERT_EQ(log.Lines().size(), 1u) << operation;
        EXPECT_EQ(log.Lines()[0].second, line) << operation;
    }
}

TEST_F(UIManagerTest, EachLayerAndCanvasTakesItsOwnPanels) {
    const PanelDisplayLayer layers[] = {PanelDisplayLayer::layer01, PanelDisplayLayer::layer02,
                                        PanelDisplayLayer::layer03, PanelDisplayLayer::layer04,
                                        PanelDisplayLayer::layer05};
    const Ref<GameObject> screen[] = {ui->layer01, ui->layer02, ui->layer03, ui->layer04, ui->layer05};
    const Ref<GameObject> world[] = {ui->Wlayer01, ui->Wlayer02, ui->Wlayer03, ui->Wlayer04, ui->Wlayer05};
    for (int i = 0; i < 5; ++i)
        for (bool wordSpace : {false, true}) {
            SCOPED_TRACE("layer0" + std::to_string(i + 1) + (wordSpace ? " world" : " screen"));
            // Each turn makes a new template, though all are called "Panel". Reusing one would
            // return null from the second turn on, since a template can be shown only once at a
            // time.
            GameObject* instance = ui->ShowPanel(MakeTemplate("Panel"), layers[i], wordSpace);
            ASSERT_NE(instance, nullptr);
            EXPECT_EQ(instance->parent(), (wordSpace ? world : screen)[i].Get());
        }
}

TEST_F(UIManagerTest, ALaterPanelIsTheLastChildAndDrawsOverTheEarlierOnes) {
    GameObject* below = ui->ShowPanel(MakeTemplate("UI_Reward"), PanelDisplayLayer::layer02);
    GameObject* above = ui->ShowPanel(MakeTemplate("UI_GameOver"), PanelDisplayLayer::layer02);
    GameObject* menu = ui->ShowPanel(MakeTemplate("UI_Menu"), PanelDisplayLayer::layer03);
    // Index 1 means that the first panel keeps index 0 and the newer one is added behind it.
    EXPECT_EQ(above->transform()->GetSiblingIndex(), 1);
    EXPECT_TRUE(IsBeforeInHierarchy(*below, *above));
    EXPECT_TRUE(IsBeforeInHierarchy(*above, *menu)) << "a higher layer draws over every lower one";
}

TEST_F(UIManagerTest, AScreenPanelKeepsTheTemplatesLayout) {
    GameObject* instance =
        ui->ShowPanel(MakeTemplate("UI_Mission", {30.0f, 200.0f}), PanelDisplayLayer::layer02);
    auto* rect = instance->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, glm::vec2(30.0f, 200.0f));
    // Corners 0 and 2 lie opposite each other, so their average is the panel's centre whatever its
    // size. On a 540 x 960 screen that is (270 + 30, 480 + 200) = (300, 680).
    const auto corners = rect->GetWorldCorners();
    const glm::vec2 center = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    EXPECT_NEAR(center.x, kScreenPixels.x / 2.0f + 30.0f, 0.01f);
    EXPECT_NEAR(center.y, kScreenPixels.y / 2.0f + 200.0f, 0.01f);
}

TEST_F(UIManagerTest, CanvasInitKeepsTheLayoutResolutionAndMatchesTheShorterSide) {
    struct Case {
        glm::ivec2 screen;
        float match;
    };
    ui->_referenceResolutions = {1080.0f, 1920.0f};
    // A match of 0 follows the width and 1 the height. The portrait screen gives 0, the landscape
    // one 1, and the square one, where neither side is shorter, falls to the width.
    for (const Case& c : {Case{{540, 960}, 0.0f}, Case{{1080, 1080}, 0.0f}, Case{{1920, 1080}, 1.0f}}) {
        Screen::SetSizePixels(c.screen);
        // Init runs again for every screen size, so it must be repeatable: the resolution is still
        // 1080 x 1920 after each pass, and the manager remains the registered instance at the end.
        ui->Init();
        const auto* scaler = ui->_canvas->GetComponent<CanvasScaler>();
        EXPECT_EQ(ui->_referenceResolutions, glm::vec2(1080.0f, 1920.0f)) << "layouts keep the size they are drawn for";
        EXPECT_EQ(scaler->referenceResolution, glm::vec2(1080.0f, 1920.0f));
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.screen.x << "x" << c.screen.y;
    }
    EXPECT_EQ(ui->layer04Transform.Get(), ui->layer04->transform());
    EXPECT_EQ(ui->Wlayer02Transform.Get(), ui->Wlayer02->transform());
    EXPECT_EQ(UIManager::Instance(), ui);
}

} // namespace
