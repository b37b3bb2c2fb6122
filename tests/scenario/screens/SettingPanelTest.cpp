/*
 * Drives the settings panel by taps and simulated time and checks three things against each other:
 * the events raised, the panel's own open flags and the saved settings. The fixture subscribes one
 * recorder to six switch events at set-up, so a test can compare the whole sequence of names and
 * payloads. State that the panel shows on opening is stored before the panel is opened, and waits
 * are chosen around the 0.3 s slide of a switch. Two tests go further than the switches: one
 * redeems codes and restarts the game, the other reads the rows of the debug panel.
 */
#include "PanelTestSupport.h"

#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UITips.h"
#include "src/Scripts/UI/UI_DebugPanel.h"
#include "src/Scripts/UI/UI_SettingPanel.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace ScreenTest;
using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_03_System::SaveManager;

namespace {

// The six switch events with their payloads, in the order they come.
struct SwitchEvents {
    // Name and payload are kept together because the name alone does not tell the new state: the
    // music switch raises its On event with false when it turns off. Comparing the whole vector
    // also catches a repeated or extra event.
    std::vector<std::pair<std::string, bool>> seen;
    void SfxOn(bool on) { seen.emplace_back(ProjectConst::OnSettingPanelSFXOn, on); }
    void SfxOff(bool on) { seen.emplace_back(ProjectConst::OnSettingPanelSFXOff, on); }
    void MusicOn(bool on) { seen.emplace_back(ProjectConst::OnSettingPanelMusicOn, on); }
    void MusicOff(bool on) { seen.emplace_back(ProjectConst::OnSettingPanelMusicOff, on); }
    void VibrateOn(bool on) { seen.emplace_back(ProjectConst::OnSettingPanelVibrateOn, on); }
    void VibrateOff(bool on) { seen.emplace_back(ProjectConst::OnSettingPanelVibrateOff, on); }
};

class SettingPanelTest : public ScreenScene {
protected:
    // The base set-up runs first, and the listeners are added after it. They are added once per
    // test: nothing here calls Listen again after a restart.
    void SetUp() override {
        ScreenScene::SetUp();
        Listen();
    }
    void Listen() {
        EventManager* events = EventManager::Instance();
        events->AddListener(ProjectConst::OnSettingPanelSFXOn, Bind<&SwitchEvents::SfxOn>(&switches));
        events->AddListener(ProjectConst::OnSettingPanelSFXOff, Bind<&SwitchEvents::SfxOff>(&switches));
        events->AddListener(ProjectConst::OnSettingPanelMusicOn, Bind<&SwitchEvents::MusicOn>(&switches));
        events->AddListener(ProjectConst::OnSettingPanelMusicOff, Bind<&SwitchEvents::MusicOff>(&switches));
        events->AddListener(ProjectConst::OnSettingPanelVibrateOn, Bind<&SwitchEvents::VibrateOn>(&switches));
        events->AddListener(ProjectConst::OnSettingPanelVibrateOff, Bind<&SwitchEvents::VibrateOff>(&switches));
    }
    // Null once the panel has closed, which the closing test relies on. The helpers below
    // dereference the result, so they need an open panel.
    static UI_SettingPanel* Settings() { return ShownScreen<UI_SettingPanel>(&UI_LogicalManager::UI_SettingPanel); }
    static UI_DebugPanel* Debug() { return ShownScreen<UI_DebugPanel>(&UI_LogicalManager::UI_DebugPanel); }
    // The 0.4 s lets the opening movements end, so that a later tap meets a switch at rest and not
    // one still sliding.
    static void OpenSettings() {
        Tap(StartPanel()->GameSettingBtn);
        RunSeconds(0.4f);
    }
    // Reads the whole record, changes one field through the member pointer and writes it back, so
    // the other settings keep their values. Tests call it before the panel opens.
    static void Store(bool SettingData::*setting, bool value) {
        SettingData settings = PlayerDataManager::Instance()->GetSettingData();
        settings.*setting = value;
        PlayerDataManager::Instance()->SaveSetting(settings);
    }
    static SettingData Stored() { return PlayerDataManager::Instance()->GetSettingData(); }
    static bool DebugButtonShown() { return IsShown(Engine::Ref<Engine::GameObject>(Settings()->debugBtn->gameObject())); }
    // Puts the text straight into the field, without typing events, then presses the button. The
    // extra frame lets the result reach the screen before a test looks. The panel must be open.
    static void Redeem(const std::string& code) {
        Settings()->redeemInputField->SetText(code);
        Tap(Settings()->redeemBtn);
        RunFrame();
    }

    SwitchEvents switches;
};

TEST_F(SettingPanelTest, TheFirstOpeningSlidesEverySwitchOnAndSavesThreeTimesWithoutAnEvent) {
    // A new install: the boot made the settings record with every switch on.
    int writes = 0;
    {
        // The counter lives in its own scope around the tap and the slide, so writes made by the
        // boot stay out of the count.
        FileWriteCounter counter;
        Tap(StartPanel()->GameSettingBtn);
        RunSeconds(0.2f);
        writes = counter.Count();
    }
    // One write for each of the three switches, although the saved values end up the same as
    // before.
    EXPECT_EQ(writes, 3);
    UI_SettingPanel& panel = *Settings();
    EXPECT_TRUE(panel.soundFXBtnOpen && panel.musicBtnOpen && panel.vibrationBtnOpen);
    // The flags alone could be right with a knob in the wrong place, so the positions are checked
    // too.
    for (const Engine::Ref<Engine::Button>& knob : {panel.soundFXBtn, panel.musicBtn, panel.vibrationBtn})
        EXPECT_EQ(knob->gameObject()->GetComponent<Engine::RectTransform>()->anchoredPosition, panel.openPos);
    EXPECT_EQ(Stored(), PlayerDataManager::MakeInitialSettingData());
    // Sliding into place on opening must not look like a tap: listeners would otherwise react to a
    // change the player did not make.
    EXPECT_TRUE(switches.seen.empty());
}

// A tap on a switch in a stored state: the event, and the state it settles in 0.3 s later.
struct TapCase {
    const char* name;
    // Pointers to members let one test body serve all three switches: this picks the button, the
    // next two pick the panel's flag and the saved field that belong to it.
    Engine::Ref<Engine::Button> UI_SettingPanel::*knob;
    bool UI_SettingPanel::*open;
    bool SettingData::*setting;
    bool storedBefore;
    std::string_view event;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class SwitchTap : public SettingPanelTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SwitchTap, RaisesItsEventAndStoresTheNewStateWhenTheSlideEnds) {
    const TapCase& c = GetParam();
    // Stored before the panel opens, because the switches take their starting position from the
    // saved settings.
    Store(c.setting, c.storedBefore);
    OpenSettings();
    Tap((Settings()->*c.knob));
    // The event comes with the tap itself and carries the state being moved to. For music stored
    // as on, the one entry is OnSettingPanelMusicOn with false.
    EXPECT_EQ(switches.seen, (std::vector<std::pair<std::string, bool>>{{std::string(c.event), !c.storedBefore}}));
    EXPECT_EQ(Settings()->*c.open, c.storedBefore) << "the flag waits for the slide";
    // Slightly longer than the 0.3 s slide, at whose end both the flag and the saved field change.
    RunSeconds(0.35f);
    EXPECT_EQ(Settings()->*c.open, !c.storedBefore);
    EXPECT_EQ(Stored().*c.setting, !c.storedBefore);
}

// The music rows expect the On event in both directions, with the payload telling them apart.
// Sound effects and vibration use their Off event when turned off, so a listener for those must
// know both names.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTap,
    ::testing::Values(
        TapCase{"MusicOnTurnsOffThroughItsOnEvent", &UI_SettingPanel::musicBtn, &UI_SettingPanel::musicBtnOpen,
                &SettingData::isMusicOn, true, ProjectConst::OnSettingPanelMusicOn},
        TapCase{"MusicOffTurnsOn", &UI_SettingPanel::musicBtn, &UI_SettingPanel::musicBtnOpen, &SettingData::isMusicOn,
                false, ProjectConst::OnSettingPanelMusicOn},
        TapCase{"SoundEffectsOffTurnOn", &UI_SettingPanel::soundFXBtn, &UI_SettingPanel::soundFXBtnOpen,
                &SettingData::isSoundFxOn, false, ProjectConst::OnSettingPanelSFXOn},
        TapCase{"SoundEffectsOnTurnOff", &UI_SettingPanel::soundFXBtn, &UI_SettingPanel::soundFXBtnOpen,
                &SettingData::isSoundFxOn, true, ProjectConst::OnSettingPanelSFXOff},
        TapCase{"VibrationOnTurnsOff", &UI_SettingPanel::vibrationBtn, &UI_SettingPanel::vibrationBtnOpen,
                &SettingData::isVibrate, true, ProjectConst::OnSettingPanelVibrateOff}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingPanelTest, TwoTapsWithinTheSlideRaiseTheSameEventTwiceAndEndAsTheFirst) {
    OpenSettings();
    Tap(Settings()->musicBtn);
    RunSeconds(0.1f);
    // At 0.1 s the first slide is still running and the flag still says on, so this tap again asks
    // for off. It does not turn the music back on: both events carry false and the switch ends
    // off.
    Tap(Settings()->musicBtn);
    RunSeconds(0.5f);
    const std::pair<std::string, bool> off{std::string(ProjectConst::OnSettingPanelMusicOn), false};
    EXPECT_EQ(switches.seen, (std::vector<std::pair<std::string, bool>>{off, off}));
    EXPECT_FALSE(Settings()->musicBtnOpen);
    EXPECT_FALSE(Stored().isMusicOn);
}

TEST_F(SettingPanelTest, ASwitchTappedWhileThePanelClosesChangesNothing) {
    OpenSettings();
    Tap(Settings()->closeBtn);
    // The panel is part-way through closing here, still present enough to be tapped but no longer
    // meant to react.
    RunSeconds(0.2f);
    Tap(Settings()->musicBtn);
    RunSeconds(0.5f);
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_TRUE(switches.seen.empty());
    // A new install has music on, so true means the late tap saved nothing.
    EXPECT_TRUE(Stored().isMusicOn);
}

TEST_F(SettingPanelTest, AWrongCodeShowsTheTipAndTheTesterCodeShowsTheDebugButtonForGood) {
    OpenSettings();
    EXPECT_FALSE(DebugButtonShown());
    // One digit away from the accepted code, so a near miss is shown to be refused with a tip and
    // without marking the player as a tester.
    Redeem("7316");
    const auto* tips = Engine::GameObject::Find("GameRoot/Canvas/UITips")->GetComponent<CorvoStudio::Frame::_02_Manager::UITips>();
    EXPECT_EQ(tips->infoText->text, UI_SettingPanel::kWrongCodeTip);
    EXPECT_FALSE(DebugButtonShown());
    EXPECT_EQ(SaveManager::GetString(GameConst::IsTester), "");
    Redeem(" 7315"); // the whole text must be the code
    EXPECT_FALSE(DebugButtonShown());

    Redeem("7315");
    EXPECT_TRUE(DebugButtonShown());
    // The mark is stored as the text "true", not as a boolean.
    EXPECT_EQ(SaveManager::GetString(GameConst::IsTester), "true");

    // After a restart the button must come from the stored mark, as no code is entered this time.
    Shutdown();
    Boot();
    OpenSettings();
    EXPECT_TRUE(DebugButtonShown());
}

TEST_F(SettingPanelTest, TheDebugPanelListsTheDaysNewestFirstWithTheirVideoCounts) {
    SaveManager::SetString(GameConst::UserName, "tester");
    SaveManager::SetString(GameConst::UserId, "u-42");
    // Read before the other dates are added, while the day recorded by the boot is still last in
    // the list.
    const std::string today = Record()->DebugData.dateList.back();
    PlayerDataManager::Instance()->AddDebugDateCount("2026-03-13", 2);
    PlayerDataManager::Instance()->AddDebugDateCount("2026-03-14", 5);
    // A second count for a date already listed adds to it: 2 + 1 gives the 3 expected below, in
    // one row and not two.
    PlayerDataManager::Instance()->AddDebugDateCount("2026-03-13", 1);
    // Set before the panel opens, so that the debug button is shown and can be tapped without
    // redeeming the code.
    SaveManager::SetString(GameConst::IsTester, "true");
    OpenSettings();
    Tap(Settings()->debugBtn);
    RunFrame();
    ASSERT_NE(Debug(), nullptr);
    EXPECT_EQ(Debug()->userName->text, "tester");
    EXPECT_EQ(Debug()->userId->text, "u-42");
    std::vector<std::pair<std::string, std::string>> rows;
    Engine::Transform* list = Debug()->ContentParent->transform();
    for (int i = 0; i < list->childCount(); ++i) {
        Engine::Transform* row = list->GetChild(i);
        rows.emplace_back(row->Find("Date")->gameObject()->GetComponent<Engine::Text>()->text,
                          row->Find("Count")->gameObject()->GetComponent<Engine::Text>()->text);
    }
    // The rows run backwards through the order in which the dates were added: today, the 13th, the
    // 14th. Today therefore comes last, with no videos counted.
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{{"2026-03-14", "5"}, {"2026-03-13", "3"}, {today, "0"}}));
}

} // namespace
