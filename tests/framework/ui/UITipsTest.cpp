/*
 * Drives the tips panel through ui->ShowTips and steps frames by hand, writing down the distinct
 * texts its label goes through, so that order and waiting come down to comparing one list. SetUp
 * builds a single animator state with a start event at 0 and an end event at one second; the tests
 * queue tips, call RunAndWatch and compare `shown`. The last test adds a localization manager and
 * looks at the label's font after each change of language.
 */
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UITips.h"
#include "UiTestSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"

using namespace Engine;
using namespace UiTest;
using CorvoStudio::Frame::_02_Manager::LanguageType;
using CorvoStudio::Frame::_02_Manager::LocalizationFontSO;
using CorvoStudio::Frame::_02_Manager::LocalizationManager;
using CorvoStudio::Frame::_02_Manager::UITips;

namespace {

constexpr float kShowSeconds = 1.0f;

// The tips panel on the canvas, its "Show" state one second long with the two events at
// its ends; each frame the label's text is written down when it changes.
class UITipsTest : public UiManagerFixture {
protected:
    void SetUp() override {
        UiManagerFixture::SetUp();
        GameObject* object = GameObject::Create("UITips", ui->_canvas->transform());
        animator = object->AddComponent<Animator>();
        AnimatorState show;
        show.name = "Show";
        show.durationSeconds = kShowSeconds;
        show.events = {{0.0f, "StartShowAnimationEvent"}, {kShowSeconds, "EndShowAnimationEvent"}};
        animator->states = {show};
        // Added after the Animator on the same object: the creation test expects the animator to
        // be found and switched off already, with no frame run in between.
        tips = object->AddComponent<UITips>();
        tips->infoText = GameObject::Create("Label", object->transform())->AddComponent<Text>();
        ui->UITips = tips;
    }

    void RunAndWatch(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count. At a step of 0.02 s, 0.3 s
        // is 15 frames even if the float quotient comes out just below 15.
        for (int frame = 0; frame < static_cast<int>(seconds / Time::fixedDeltaTime + 0.5f); ++frame) {
            RunFrames(1);
            Watch();
        }
    }
    void Watch() {
        const std::string& text = tips->infoText->text;
        // Empty text is skipped and a text equal to the last one is not added again, so two equal
        // tips in a row would count as one. The tests here therefore queue tips with different
        // texts.
        if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    }

    Animator* animator = nullptr;
    UITips* tips = nullptr;
    std::vector<std::string> shown;
};

TEST_F(UITipsTest, CreationPutsTheAnimatorOnUnscaledTimeAndDisablesIt) {
    EXPECT_EQ(tips->animator.Get(), animator);
    EXPECT_TRUE(animator->unscaledTime);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(tips->isShow);
}

TEST_F(UITipsTest, TipsAddedAtDifferentMomentsShowInTurn) {
    ui->ShowTips("体力不足");
    // RunAndWatch looks after a frame has run, so this extra look checks that the text is set by
    // the call itself.
    Watch();
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->IsPlaying("Show"));
    RunAndWatch(0.3f);
    ui->ShowTips("没有可用的地块");
    RunAndWatch(0.4f);
    ui->ShowTips("奖励已领取");
    RunAndWatch(0.2f);
    // 0.3 + 0.4 + 0.2 = 0.9 s have passed, still inside the first one-second state, so both later
    // tips were added while the first was showing.
    EXPECT_EQ(shown, std::vector<std::string>{"体力不足"}) << "the first tip keeps the stage";
    RunAndWatch(3.0f * kShowSeconds);
    EXPECT_EQ(shown, (std::vector<std::string>{"体力不足", "没有可用的地块", "奖励已领取"}));
    EXPECT_FALSE(tips->isShow);
    EXPECT_TRUE(tips->TipQueue.empty());
}

// The tip that came before the first one's start event used to replace it.
TEST_F(UITipsTest, ATipAddedBeforeTheStartEventWaitsItsTurn) {
    ui->ShowTips("第一条");
    ui->ShowTips("第二条");
    Watch();
    EXPECT_TRUE(tips->isShow) << "busy from Show() on";
    RunAndWatch(2.5f * kShowSeconds);
    EXPECT_EQ(shown, (std::vector<std::string>{"第一条", "第二条"}));
}

TEST_F(UITipsTest, TipsRunOnUnscaledTime) {
    Time::SetTimeScale(0.0f);
    ui->ShowTips("暂停中");
    ui->ShowTips("仍然显示");
    RunAndWatch(2.5f * kShowSeconds);
    // Put back before the check, because the time scale is global and would stay at 0 for whatever
    // runs next.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(shown, (std::vector<std::string>{"暂停中", "仍然显示"}));
}

TEST_F(UITipsTest, EachTipTakesTheFontOfTheLanguage) {
    AssetDatabase::Reset();
    AssetDatabase::SetRoot({});
    auto* localization = root->AddComponent<LocalizationManager>();
    localization->FontSo = AssetDatabase::Load<LocalizationFontSO>("config/LocalizationFont");
    ASSERT_TRUE(localization->FontSo);
    localization->Init();
    struct Case {
        LanguageType language;
        const char* font;
    };
    for (const Case& c :
         {Case{LanguageType::Japanese, "Noto Sans CJK JP"}, Case{LanguageType::Korean, "Noto Sans CJK KR"},
          Case{LanguageType::Chinese, "Noto Sans CJK SC"}}) {
        localization->currLanguageType = c.language;
        ui->ShowTips(c.font);
        // Checked with no frame run, so the font must be set as the tip starts. The 1.2 s that
        // follow let the one-second tip end; a tip added while another shows would wait, and the
        // label would still have the previous font.
        EXPECT_EQ(tips->infoText->fontFamily, c.font);
        RunAndWatch(1.2f * kShowSeconds);
    }
    AssetDatabase::Reset();
}

} // namespace
