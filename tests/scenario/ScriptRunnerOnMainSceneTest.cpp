#include "app/GameApp.h"
#include "engine/reflect/Json.h"
#include "engine/storage/DataFolder.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plays a script on the real main scene, in this process, as `hexvale --headless --script` does.
class ScriptOnMainSceneTest : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("hexvale-script-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // As a player who agreed and passed the age check before: no login panel at start.
    static void MarkConsentAndAgeCheckPassed(const std::filesystem::path& dataDir) {
        using CorvoStudio::Frame::_01_Base::GameConst;
        using CorvoStudio::Frame::_03_System::SaveManager;
        Engine::DataFolder::SetRoot(dataDir);
        SaveManager::SetString(GameConst::CheckPrivacyPopup, GameConst::PrivacyPopupPass);
        SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionPass);
        SaveManager::ResetStateForTests();
    }

    int Play(const std::string& script, bool returningPlayer = true) {
        std::ofstream(folder / "play.txt") << script;
        Hexvale::Options options;
        options.headless = true;
        options.dataDir = (folder / "data").string();
        options.scriptPath = (folder / "play.txt").string();
        options.traceEventsPath = (folder / "trace.jsonl").string();
        options.seed = 7;
        options.date = "2027-01-05";
        // The key-value store stays open between in-process runs; each run opens its own.
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        if (returningPlayer) MarkConsentAndAgeCheckPassed(folder / "data");
        return Hexvale::RunGame(options);
    }

    // The event names of the last run's trace, in order.
    std::vector<std::string> TracedEvents() const {
        std::vector<std::string> events;
        std::istringstream trace(ReadText(folder / "trace.jsonl"));
        for (std::string line; std::getline(trace, line);) events.push_back(Engine::Json::parse(line)["event"]);
        return events;
    }
};

TEST_F(ScriptOnMainSceneTest, TapWorldDragDumpAndTraceWorkOnTheBoard) {
    const std::string dump = (folder / "dump.json").string();
    ASSERT_EQ(Play("wait 1.2\n"
                   "button UI_StartPanel.startGameBtn\n"
                   "wait 1.6\n"
                   "tapworld 0 0 0      # the first slot\n"
                   "wait 0.3\n"
                   "drag 100 700 300 700 0.3\n"
                   "wait 0.5\n"
                   "dump " + dump + "\n"),
              0);

    std::vector<std::string> events;
    std::istringstream trace(ReadText(folder / "trace.jsonl"));
    for (std::string line; std::getline(trace, line);) events.push_back(Engine::Json::parse(line)["event"]);
    auto raised = [&](const char* name) { return std::find(events.begin(), events.end(), name) != events.end(); };
    EXPECT_TRUE(raised("OnUI_TileSpawnListNumChange")) << "the stack count is announced after a second";
    EXPECT_TRUE(raised("OnIndicatorClick")) << "tapworld pressed the slot at the origin";
    EXPECT_TRUE(raised("OnUI_TilePlacePanelShow")) << "a tile was offered there";
    EXPECT_TRUE(raised("On_TileRightRotate")) << "a horizontal drag asks for a turn";

    const Engine::Json world = Engine::Json::parse(ReadText(dump));
    EXPECT_NE(world.dump().find("\"HexSpawner\""), std::string::npos);
}

TEST_F(ScriptOnMainSceneTest, AFirstStartGoesThroughConsentLoginAndTheAgeCheckOnlyOnce) {
    ASSERT_EQ(Play("wait 1\n"
                   "button UI_FirstInitialLoginAndPopup.agreeBtn\n"
                   "button UI_FirstInitialLoginAndPopup.loginButton\n"
                   "wait 0.5\n"
                   "click AccountLoginScreen/Card/Account0\n"
                   "wait 0.6\n"
                   "click AgeComplianceScreen/Card/AdultBtn\n"
                   "wait 0.6\n"
                   "button UI_StartPanel.startGameBtn\n"
                   "wait 2\n"
                   "tapworld 0 0 0\n"
                   "wait 0.5\n",
                   false),
              0);
    std::vector<std::string> events = TracedEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "LoginSuccess"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "OnUI_TilePlacePanelShow"), events.end()) << "the board takes presses";

    // The second start: no panel, so its buttons are not there and the board is.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play("wait 1\nbutton UI_FirstInitialLoginAndPopup.loginButton\n", false), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("script line 2"), std::string::npos);
    ASSERT_EQ(Play("wait 1\nbutton UI_StartPanel.startGameBtn\nwait 2\ntapworld 0 0 0\nwait 0.5\n", false), 0);
    events = TracedEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "OnUI_TilePlacePanelShow"), events.end());
}

TEST_F(ScriptOnMainSceneTest, ABadLineStopsTheRunWithItsNumber) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play("frames 2\ntapworld 0 0\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("script line 2: expects 3 numbers"), std::string::npos);
}

} // namespace
