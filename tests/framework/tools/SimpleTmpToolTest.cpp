/*
 * Taps on links inside a text label and checks what each tap sets off: an in-game event, a web
 * address handed to the opener, or nothing. The fixture builds a canvas, a label and the link
 * settings, then records events in the listener and addresses in opened. A test turns a link's
 * laid-out box into a screen pixel and taps there, so layout, input, event system and tool all
 * take part. The parameterised tests run at two screen scales; a separate one covers a tool that
 * has no label.
 */
#include "ToolTestSupport.h"
#include "tests/RowName.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Tools/02_SimpleUtils/SimpleTmpTool.h"

using namespace Engine;
using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Frame::_02_Manager::EventManager;
using LinkSetting = SimpleTmpTool::LinkSetting;
using LinkType = SimpleTmpTool::LinkType;

namespace {

constexpr glm::vec2 kLabelSize{500.0f, 120.0f}; // canvas units

// Hears the link events.
class LinkListener : public Behaviour {
public:
    std::vector<std::string> heard;
    void OnTerms() { heard.push_back("terms"); }
    void OnShop() { heard.push_back("shop"); }
};

// A label with three links centred on a screen-space canvas; screenScale 2 puts a
// canvas scaler on a screen twice the reference size.
class SimpleTmpToolTest : public ToolTest::ToolFixture, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        const float scale = GetParam();
        // At scale 2 the screen is 1080 x 1920 against the scaler's reference of 540 x 960, so one
        // canvas unit covers two pixels.
        Screen::SetSizePixels({static_cast<int>(540 * scale), static_cast<int>(960 * scale)});
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {540.0f, 960.0f};

        GameObject* labelObject = GameObject::Create("Agreement", canvasObject->transform());
        labelObject->SetActive(false); // the settings are scene values, in place before Awake
        RectTransform::Ensure(*labelObject)->sizeDelta = kLabelSize;
        label = labelObject->AddComponent<Text>();
        label->fontSize = 28;
        label->text = "Read <link=\"terms\">the terms</link>, visit <link=\"site\">our site</link> or "
                      "<link=\"ghost\">this</link>.";
        tool = labelObject->AddComponent<SimpleTmpTool>();
        // Three rows but two distinct ids. The text also holds a "ghost" link, which has no row
        // here.
        tool->links = {
            {"terms", LinkType::InnerGame, "", "OnTermsLinkClick"},
            {"site", LinkType::OuterUrl, "https://example.org/hexvale", ""},
            {"terms", LinkType::OuterUrl, "https://example.org/second",
             "OnShopLinkClick"}, // a later duplicate
        };
        labelObject->SetActive(true);

        listener = GameObject::Create("Listener")->AddComponent<LinkListener>();
        EventManager::Instance()->AddListener("OnTermsLinkClick", Bind<&LinkListener::OnTerms>(listener));
        EventManager::Instance()->AddListener("OnShopLinkClick", Bind<&LinkListener::OnShop>(listener));
        // The opener takes the place of a real browser and records the address. It captures this
        // fixture, so it must not stay installed after the test.
        SimpleTmpTool::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener is static and outlives the fixture, so it is cleared before the captured
        // object goes away.
        SimpleTmpTool::SetUrlOpener(nullptr);
        ToolFixture::TearDown();
    }

    // The screen pixel at the middle of the link's first box: the layout is in screen pixels
    // from the label's top-left corner, y down; the label is centred on the screen.
    glm::vec2 ScreenPointOfLink(const std::string& id) {
        // At scale 1 the label's top-left corner is (270 - 250, 480 + 60) = (20, 540); at scale 2
        // it is (40, 1080). Screen y grows upwards while layout y grows downwards, hence the minus
        // sign on the box's y.
        const float scale = GetParam();
        const TextLayout& layout = label->Layout(scale);
        for (const TextLink& link : layout.links) {
            if (link.id != id) continue;
            // A link can have several boxes, and the first is enough for a tap. A link without a
            // box would break front().
            const TextRect& box = link.rects.front();
            const glm::vec2 topLeft = glm::vec2(Screen::sizePixels()) * 0.5f +
                                      glm::vec2(-kLabelSize.x, kLabelSize.y) * 0.5f * scale;
            return topLeft + glm::vec2(box.x + box.width * 0.5f, -(box.y + box.height * 0.5f));
        }
        // This failure does not stop the test: the caller goes on and taps the corner pixel (0,
        // 0).
        ADD_FAILURE() << "no link " << id;
        return glm::vec2(0.0f);
    }
    // Press and release go into separate input frames, each processed before the next begins, so
    // the event system sees a full click. The last, empty frame lets the release pass before
    // another tap starts.
    static void Tap(glm::vec2 pixel) {
        Input::BeginFrame();
        Input::FeedPointerDown(0, pixel);
        UiEventSystem::Process();
        Input::BeginFrame();
        Input::FeedPointerUp(0, pixel);
        UiEventSystem::Process();
        Input::BeginFrame();
        UiEventSystem::Process();
    }

    Text* label = nullptr;
    SimpleTmpTool* tool = nullptr;
    LinkListener* listener = nullptr;
    std::vector<std::string> opened;
};

TEST_P(SimpleTmpToolTest, AClickOnALinkFollowsItsFirstSetting) {
    struct Case {
        const char* link;
        std::vector<std::string> heard;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"terms", {"terms"}, {}},                      // in-game event; the duplicate id is ignored
        {"site", {}, {"https://example.org/hexvale"}}, // web address, through the opener
        {"ghost", {}, {}},                             // a link without a setting
    };
    for (const Case& c : cases) {
        // Both records are emptied for each row, so a row answers only for its own tap.
        listener->heard.clear();
        opened.clear();
        Tap(ScreenPointOfLink(c.link));
        EXPECT_EQ(listener->heard, c.heard) << c.link;
        EXPECT_EQ(opened, c.opened) << c.link;
    }
    // The repeated "terms" row adds no entry and does not replace the first one, whose event name
    // is still there.
    EXPECT_EQ(tool->linkDictionary.size(), 2u);
    EXPECT_EQ(tool->linkDictionary.at("terms").EventActionName, "OnTermsLinkClick");
}

TEST_P(SimpleTmpToolTest, AClickBesideTheLinksDoesNothing) {
    const float scale = GetParam();
    const glm::vec2 centre = glm::vec2(Screen::sizePixels()) * 0.5f;
    // The first word, "Read", and the label's empty bottom edge.
    const TextLayout& layout = label->Layout(scale);
    // This is the box of the first character alone, the "R", which lies outside every link.
    const TextRect& first = layout.characters.front().rect;
    const glm::vec2 topLeft = centre + glm::vec2(-kLabelSize.x, kLabelSize.y) * 0.5f * scale;
    // The second point is two pixels above the label's lower edge: y = 480 - 60 + 2 = 422 at scale
    // 1 and 960 - 120 + 2 = 842 at scale 2. Both points are inside the label, so the tap lands on
    // it without touching a link.
    for (glm::vec2 beside :
         {topLeft + glm::vec2(first.x + first.width * 0.5f, -(first.y + first.height * 0.5f)),
          centre + glm::vec2(0.0f, -kLabelSize.y * 0.5f * scale + 2.0f)}) {
        Tap(beside);
        EXPECT_TRUE(listener->heard.empty());
        EXPECT_TRUE(opened.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(CanvasScales, SimpleTmpToolTest, ::testing::Values(1.0f, 2.0f),
                         [](const auto& info) { return TestRows::RowName("scale " + TestRows::Number(info.param)); });

using SimpleTmpToolWithoutLabelTest = ToolTest::ToolFixture;

TEST_F(SimpleTmpToolWithoutLabelTest, AToolWithoutALabelSaysSoAndIgnoresClicks) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local list and is removed before the first ASSERT, which
    // can leave the test early. The warning therefore has to come while the component is being
    // added.
    const int sink = Log::AddSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    auto* tool = GameObject::Create("Plain")->AddComponent<SimpleTmpTool>();
    Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("SimpleTmpTool on \"Plain\" has no text label"), std::string::npos);
    // Nothing is expected here beyond the call returning: a click on a tool without a label must
    // not crash.
    tool->OnPointerClick({0, {10.0f, 10.0f}});
}

} // namespace
