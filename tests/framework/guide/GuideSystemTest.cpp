/*
 * Drives tutorial panels through the panel manager, the guide manager and the event bus, and
 * checks the order of steps, the hole cut in the mask, which touches get through and how a step's
 * box grows. A test builds a template with MakeTutorial, hands it to Show and then works on the
 * GuidePanel that comes back. ExcuteNextStep moves a tutorial on, and its end is seen both in the
 * recorder and in the panel manager's state. The two materials belong to the fixture and are
 * shared by the tutorials a test builds.
 */
#include "../ui/UiTestSupport.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiImage.h"
#include "src/CorvoStudio/Frame/01_Base/Handler.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideConst.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideCutout.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuidePanel.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideStep.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace CorvoStudio::Frame::_02_Manager;
using namespace UiTest;

namespace {

// Keeps the names in order of arrival, so a finish event raised twice shows up as a second entry.
// A null panel is recorded as "(none)" instead of being dereferenced.
struct FinishRecorder {
    std::vector<std::string> finished;
    void OnFinishGuide(const Engine::Ref<Engine::GameObject>& panel) {
        finished.push_back(panel ? panel->name() : "(none)");
    }
};

// The panel manager at a 540 x 960 screen drawn for 1080 x 1920, so that one canvas unit is
// half a pixel; the guide manager; and a tutorial template built as the scene's are: a
// full-screen mask, then one child per step, each with a 200 x 100 target.
class GuideSystemTest : public UiManagerFixture {
protected:
    void SetUp() override {
        UiManagerFixture::SetUp();
        // Set before CanvasInit so that the canvas is laid out for this resolution. Both axes give
        // the same scale, 540 / 1080 = 960 / 1920 = 0.5, so it does not matter which one the
        // canvas is matched to.
        ui->_referenceResolutions = {1080.0f, 1920.0f};
        ui->CanvasInit();
        guides = root->AddComponent<GuideManager>();
        guides->Init();
        rectMaterial->shader = std::string(Engine::UiShaders::kMaskHole);
        circleMaterial->shader = std::string(Engine::UiShaders::kMaskHole);
        // The handler is bound to the address of a fixture member, so the event must not be raised
        // once the fixture is gone.
        EventManager::Instance()->AddListener(
            GuideConst::OnFinishGuide,
            CorvoStudio::Frame::_01_Base::Bind<&FinishRecorder::OnFinishGuide>(&recorder_));
        RunFrames(1);
    }
    void TearDown() override { UiManagerFixture::TearDown(); }

    // The mask is created first, so it is child 0 and step n is child n; tests that reach into the
    // template with GetChild rely on that order. A step's object name is also its stepName, the
    // text that reports are matched against. With no names the panel holds just the mask.
    Engine::GameObject* MakeTutorial(const std::vector<std::string>& stepNames,
                                     GuideCutoutType type = GuideCutoutType::Rect, bool canPassClick = true,
                                     glm::vec2 targetAt = {150.0f, -200.0f}) {
        Engine::GameObject* panel =
            Engine::GameObject::CreateInScene("UI_TestGuide", Engine::World::TemplateStore());
        panel->AddComponent<Engine::RectTransform>()->StretchToParent();
        panel->AddComponent<GuidePanel>();
        Engine::GameObject* mask = Engine::GameObject::Create("Mask", panel->transform());
        mask->AddComponent<Engine::RectTransform>()->StretchToParent();
        mask->AddComponent<Engine::UiImage>()->color = {0.0f, 0.0f, 0.0f, 0.6f};
        auto* cutout = mask->AddComponent<GuideCutout>();
        cutout->rectGuidMat = rectMaterial.get();
        cutout->circleGuidMat = circleMaterial.get();
        mask->AddComponent<RectGuideCutout>();
        mask->AddComponent<CircleGuideCutout>();
        for (const std::string& name : stepNames) {
            Engine::GameObject* stepObject = Engine::GameObject::Create(name, panel->transform());
            stepObject->AddComponent<Engine::RectTransform>()->StretchToParent();
            auto* step = stepObject->AddComponent<GuideStep>();
            step->stepName = name;
            step->guideCutoutType = type;
            step->canPassClick = canPassClick;
            Engine::GameObject* target = Engine::GameObject::Create("Target", stepObject->transform());
            auto* rect = target->AddComponent<Engine::RectTransform>();
            rect->anchoredPosition = targetAt;
            rect->sizeDelta = {200.0f, 100.0f};
            step->target = rect;
        }
        return panel;
    }
    // Shows the template on layer05 and runs the frame that starts it.
    GuidePanel* Show(Engine::GameObject* tutorial) {
        // A null from ShowPanel is passed on as null, which is why tests assert on the result
        // before using it.
        Engine::GameObject* shown = ui->ShowPanel(tutorial, PanelDisplayLayer::layer05);
        RunFrames(1);
        return shown ? shown->GetComponent<GuidePanel>() : nullptr;
    }
    // Reads each step's own active flag, whatever the state of its parents. Comparing the whole
    // vector catches two steps shown together as well as none.
    static std::vector<bool> StepsShown(const GuidePanel& panel) {
        std::vector<bool> shown;
        for (const auto& step : panel.guideSteps)
            shown.push_back(step->gameObject()->activeSelf());
        return shown;
    }
    // Dereferences the material without a check, so it suits panels whose first step has cut a
    // hole. The test without steps reads the pointer itself, as it may be null there.
    static const Engine::Material& MaskMaterial(const GuidePanel& panel) {
        return *panel.guideCutout->mask->activeMaterial();
    }

    GuideManager* guides = nullptr;
    // The cutout gets raw pointers to these materials, so they have to outlive the panels that use
    // them.
    std::unique_ptr<Engine::Material> rectMaterial = std::make_unique<Engine::Material>();
    std::unique_ptr<Engine::Material> circleMaterial = std::make_unique<Engine::Material>();
    FinishRecorder recorder_;
};

// A report counts only if it names the current step. currentStepNum starts at 0: "Step3" leaves it
// there, "Step1" makes it 1, and a second "Step1" changes nothing because the current step is now
// "Step2".
TEST_F(GuideSystemTest, StepsAdvanceOnlyOnTheCurrentStepsReportAndTheLastOneFinishes) {
    GuidePanel* panel = Show(MakeTutorial({"Step1", "Step2", "Step3"}));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(StepsShown(*panel), (std::vector<bool>{true, false, false}));

    panel->ExcuteNextStep("Step3"); // another step's report
    EXPECT_EQ(panel->currentStepNum, 0);
    EXPECT_EQ(StepsShown(*panel), (std::vector<bool>{true, false, false}));
    panel->ExcuteNextStep("Step1");
    EXPECT_EQ(StepsShown(*panel), (std::vector<bool>{false, true, false}));
    panel->ExcuteNextStep("Step1"); // the step already done
    EXPECT_EQ(panel->currentStepNum, 1);
    panel->ExcuteNextStep("Step2");
    EXPECT_EQ(StepsShown(*panel), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(recorder_.finished.empty());

    // No step follows the third, so this report ends the tutorial. No frame runs before the
    // checks: both the event and the closing of the panel must happen within the call.
    panel->ExcuteNextStep("Step3");
    EXPECT_EQ(recorder_.finished, std::vector<std::string>{"UI_TestGuide"});
    EXPECT_FALSE(ui->IsPanelShowed("UI_TestGuide")) << "the guide manager closes a finished tutorial";
}

// With no steps there is no current name to match, so no report, not even an empty one, may count
// as the last step. The panel stays open because nothing finishes it.
TEST_F(GuideSystemTest, ATutorialWithoutStepsShowsNothingAndNeverFinishes) {
    GuidePanel* panel = Show(MakeTutorial({}));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->guideSteps.empty());
    for (const char* report : {"Step1", "Step2", ""})
        panel->ExcuteNextStep(report);
    EXPECT_TRUE(recorder_.finished.empty());
    EXPECT_TRUE(ui->IsPanelShowed("UI_TestGuide"));
    const Engine::Material* mask = panel->guideCutout->mask->activeMaterial();
    EXPECT_TRUE(!mask || !mask->vectors.count("_Center")) << "no hole was cut";
}

// A 200 x 100 target, 150 units right of and 200 below the screen's centre, in canvas units
// (100 x 50 pixels here).
TEST_F(GuideSystemTest, TheHoleFitsTheTargetInCanvasUnits) {
    struct Case {
        const char* name;
        GuideCutoutType type;
        float slider, sliderX, sliderY; // -1: not set
    };
    // The rectangle takes half the target's size, 200 / 2 = 100 and 100 / 2 = 50. The circle takes
    // half its diagonal, the smallest radius that still holds the corners. The -1 entries equal
    // the fallback passed to GetFloat, so they demand that the value was not written at all.
    const Case cases[] = {
        {"rectangle", GuideCutoutType::Rect, -1.0f, 100.0f, 50.0f},
        {"circle", GuideCutoutType::Circle, std::sqrt(100.0f * 100.0f + 50.0f * 50.0f), -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuidePanel* panel = Show(MakeTutorial({"Step1"}, c.type));
        ASSERT_NE(panel, nullptr);
        const Engine::Material& material = MaskMaterial(*panel);
        EXPECT_EQ(material.shader, Engine::UiShaders::kMaskHole);
        // The centre must come in canvas units; a mix-up with pixels would give (75, -100) and
        // fail.
        const glm::vec4 center = material.GetVector("_Center", glm::vec4(-1.0f));
        EXPECT_NEAR(center.x, 150.0f, 0.01f);
        EXPECT_NEAR(center.y, -200.0f, 0.01f);
        EXPECT_NEAR(material.GetFloat("_Slider", -1.0f), c.slider, 0.01f);
        EXPECT_NEAR(material.GetFloat("_SliderX", -1.0f), c.sliderX, 0.01f);
        EXPECT_NEAR(material.GetFloat("_SliderY", -1.0f), c.sliderY, 0.01f);
        // The values have to go to a material of the mask's own. Written to the shared ones, they
        // would still be there for the next tutorial that uses them.
        EXPECT_TRUE(rectMaterial->vectors.empty() && circleMaterial->vectors.empty())
            << "the shared materials stay as they are";
        // Both cases use the same panel name, so the first has to be gone before the second is
        // shown.
        ui->HidePanel("UI_TestGuide");
        RunFrames(1);
    }
    EXPECT_NEAR(std::sqrt(100.0f * 100.0f + 50.0f * 50.0f), 111.8f, 0.01f);
}

TEST_F(GuideSystemTest, AnUnknownCutoutTypeLeavesTheMaskAsItWas) {
    GuidePanel* panel = Show(MakeTutorial({"Step1", "Step2"}));
    ASSERT_NE(panel, nullptr);
    // Copied by value, since MaskMaterial returns a reference to the live material and would
    // otherwise be compared with itself.
    const auto floatsBefore = MaskMaterial(*panel).floats;
    const auto vectorsBefore = MaskMaterial(*panel).vectors;
    panel->guideSteps[1]->guideCutoutType = static_cast<GuideCutoutType>(7);
    // The target is moved so that a hole cut by mistake would change the centre; at the old place
    // the values could come out equal and hide it.
    panel->guideSteps[1]->target->SetAnchoredPosition({-300.0f, 400.0f});
    panel->ExcuteNextStep("Step1");
    EXPECT_EQ(MaskMaterial(*panel).vectors, vectorsBefore);
    EXPECT_EQ(MaskMaterial(*panel).floats, floatsBefore);
}

// Buttons under the mask: one under the target, one elsewhere.
TEST_F(GuideSystemTest, OnlyTheTargetTakesTouchesAndOnlyWhenTheStepLetsThemThrough) {
    struct Case {
        const char* name;
        bool canPassClick;
        int targetClicks;
    };
    const Case cases[] = {{"touches pass", true, 1}, {"touches blocked", false, 0}};
    Engine::UiSystem::Install(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Button* under = nullptr;
        Engine::Button* elsewhere = nullptr;
        for (auto [button, at] : {std::pair{&under, glm::vec2(150.0f, -200.0f)},
                                  std::pair{&elsewhere, glm::vec2(-150.0f, 300.0f)}}) {
            // The buttons sit on layer02 and the tutorial on layer05, so the mask lies over them
            // and a click has to get through it.
            Engine::GameObject* object = Engine::GameObject::Create("Button", ui->layer02->transform());
            auto* rect = object->AddComponent<Engine::RectTransform>();
            rect->anchoredPosition = at;
            rect->sizeDelta = {200.0f, 100.0f};
            object->AddComponent<Engine::UiImage>();
            *button = object->AddComponent<Engine::Button>();
        }
        int targetClicks = 0, otherClicks = 0;
        // The counters are captured by reference and live for one case, so the buttons are
        // destroyed before the case ends.
        under->onClick.AddListener([&] { ++targetClicks; });
        elsewhere->onClick.AddListener([&] { ++otherClicks; });
        ASSERT_NE(Show(MakeTutorial({"Step1"}, GuideCutoutType::Circle, c.canPassClick)), nullptr);

        // Half of 540 x 960, with y pointing up. The second touch is 40 pixels, or 80 units, above
        // the target's middle: beyond the half height of 50 but within the radius of about 111.8.
        // It must not add a click, so three touches give exactly one when the step lets them pass.
        const glm::vec2 centre(270.0f, 480.0f);
        // Canvas units are half pixels: the target's middle, and a point of the circle's hole
        // outside the target's rectangle, then the other button.
        for (glm::vec2 pixel : {centre + glm::vec2(75.0f, -100.0f), centre + glm::vec2(75.0f, -60.0f),
                                centre + glm::vec2(-75.0f, 150.0f)}) {
            // Press and release are fed in separate frames, each opened with BeginFrame first, so
            // a click spans two updates.
            Engine::Input::BeginFrame();
            Engine::Input::FeedPointerDown(0, pixel);
            RunFrames(1);
            Engine::Input::BeginFrame();
            Engine::Input::FeedPointerUp(0, pixel);
            RunFrames(1);
        }
        EXPECT_EQ(targetClicks, c.targetClicks);
        EXPECT_EQ(otherClicks, 0) << "the mask catches touches outside the target";
        ui->HidePanel("UI_TestGuide");
        Engine::Object::Destroy(under->gameObject());
        Engine::Object::Destroy(elsewhere->gameObject());
        RunFrames(1);
    }
    Engine::UiSystem::Uninstall();
}

TEST_F(GuideSystemTest, AStepWithAnExplanationBoxGrowsItIn) {
    Engine::GameObject* tutorial = MakeTutorial({"Step1", "Step2"});
    // Child 2 is "Step2", after the mask and "Step1". The box is added before Show so that it is
    // part of what gets shown.
    Engine::GameObject* box = Engine::GameObject::Create("Box", tutorial->transform()->GetChild(2));
    box->AddComponent<Engine::RectTransform>();
    box->transform()->SetLocalScale(glm::vec3(0.5f));
    auto* step2 = tutorial->transform()->GetChild(2)->gameObject()->GetComponent<GuideStep>();
    step2->NeedchildPanelScaleAnimation = true;
    step2->childPanel = box;
    GuidePanel* panel = Show(tutorial);
    ASSERT_NE(panel, nullptr);
    Engine::Transform* shownBox = panel->guideSteps[1]->childPanel->transform();
    // The wait equals the 0.3 + 0.4 seconds granted after the step appears, so growth that ran
    // while hidden would be complete by now and fail the check.
    RunSeconds(0.7f);
    EXPECT_EQ(shownBox->localScale(), glm::vec3(0.5f)) << "a hidden step does not grow";
    panel->ExcuteNextStep("Step1");
    RunSeconds(0.3f);
    EXPECT_GT(shownBox->localScale().x, 0.5f);
    EXPECT_LT(shownBox->localScale().x, 1.0f);
    // The scale must land on exactly 1, not just near it, as the comparison has no tolerance.
    RunSeconds(0.4f);
    EXPECT_EQ(shownBox->localScale(), glm::vec3(1.0f));
}

} // namespace
