#include "app/GameApp.h"
#include "engine/reflect/Json.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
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
    std::map<std::string, Engine::Json> lastPayload;
    std::istringstream trace(ReadText(folder / "trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        const Engine::Json parsed = Engine::Json::parse(line);
        std::vector<std::string> keys;
        for (const auto& [key, value] : parsed.items()) keys.push_back(key);
        ASSERT_EQ(keys, (std::vector<std::string>{"frame", "time", "name", "payload", "event"})) << line;
        events.push_back(parsed["name"]);
        lastPayload[parsed["name"]] = parsed["payload"];
    }
    auto raised = [&](const char* name) { return std::find(events.begin(), events.end(), name) != events.end(); };
    EXPECT_TRUE(raised("OnUI_TileSpawnListNumChange")) << "the stack count is announced after a second";
    EXPECT_TRUE(raised("OnIndicatorClick")) << "tapworld pressed the slot at the origin";
    EXPECT_TRUE(raised("OnUI_TilePlacePanelShow")) << "a tile was offered there";
    EXPECT_TRUE(raised("On_TileRightRotate")) << "a horizontal drag asks for a turn";
    // Payloads are readable: values as themselves, objects by type and path, records by their type.
    EXPECT_EQ(lastPayload["OnUI_TileSpawnListNumChange"], Engine::Json(36));
    EXPECT_TRUE(lastPayload["On_TileRightRotate"].is_null());
    const Engine::Json slot = lastPayload["OnIndicatorClick"];
    EXPECT_EQ(slot["type"], "Transform");
    EXPECT_EQ(slot["path"].get<std::string>().rfind("Board/HexSpawner/GeneratedIndicatorParent/", 0), 0u) << slot;
    const Engine::Json offer = lastPayload["OnUI_TilePlacePanelShow"];
    EXPECT_EQ(offer["$type"], "UIArgs");
    EXPECT_EQ(offer["Transform"], slot);
    EXPECT_EQ(offer["Go"]["type"], "GameObject");

    // The documented dump shape: scenes, their roots, and each object with its components.
    const Engine::Json world = Engine::Json::parse(ReadText(dump));
    ASSERT_TRUE(world["scenes"].is_array());
    const Engine::Json& main = world["scenes"][0];
    EXPECT_EQ(main["name"], "Main");
    const auto board = std::find_if(main["roots"].begin(), main["roots"].end(),
                                    [](const Engine::Json& root) { return root["name"] == "Board"; });
    ASSERT_NE(board, main["roots"].end());
    std::vector<std::string> keys;
    for (const auto& [key, value] : board->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "active", "tag", "layer", "position", "rotation", "scale",
                                              "components", "children"}));
    const Engine::Json& children = (*board)["children"];
    const auto found = std::find_if(children.begin(), children.end(),
                                    [](const Engine::Json& child) { return child["name"] == "HexSpawner"; });
    ASSERT_NE(found, children.end());
    const Engine::Json& spawner = *found;
    EXPECT_EQ(spawner["components"][0]["type"], "HexSpawner");
    EXPECT_EQ(spawner["components"][0]["spawnUiPosOffset"], Engine::Json::parse("[0.0,3.0,-4.5]")) << "reflected fields";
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

// A committed script with its screenshots written to shots and a dump of the world after each
// screenshot to shots/<name>.json.
std::string ScriptWithShotsIn(const std::filesystem::path& file, const std::filesystem::path& shots) {
    std::istringstream lines(ReadText(file));
    std::string script;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("screenshot ", 0) != 0) {
            script += line + "\n";
            continue;
        }
        const std::filesystem::path shot = shots / line.substr(11);
        script += "screenshot " + shot.string() + "\ndump " + shot.string() + ".json\n";
    }
    return script;
}

// The scripts of the start tutorial.
std::string ScreenScript(const std::string& name, const std::filesystem::path& shots) {
    return ScriptWithShotsIn(std::filesystem::path(HEXVALE_SCREEN_SCRIPTS) / name, shots);
}

// Whether the dump holds a live object of that name.
bool HasObjectNamed(const Engine::Json& node, const std::string& name) {
    if (node.is_object()) {
        if (node.contains("name") && node["name"] == name && node.contains("components")) return true;
        for (const auto& [key, value] : node.items())
            if (HasObjectNamed(value, name)) return true;
    }
    if (node.is_array())
        for (const auto& value : node)
            if (HasObjectNamed(value, name)) return true;
    return false;
}

TEST_F(ScriptOnMainSceneTest, AFreshStartIsWalkedThroughTheStartTutorialOnceAndNeverAgain) {
    ASSERT_EQ(Play(ScreenScript("start_tutorial.txt", folder), false), 0);
    const std::vector<std::string> events = TracedEvents();
    const auto finished = std::find(events.begin(), events.end(), "OnFinishGuide");
    ASSERT_NE(finished, events.end()) << "the scripted taps and swipes reach the board through the mask";
    EXPECT_EQ(std::count(events.begin(), finished, "On_TileRightRotate") + std::count(events.begin(), finished, "On_TileLeftRotate"), 3);
    EXPECT_EQ(std::count(events.begin(), finished, "OnUI_TilePlacePanelClick"), 1) << "the confirmation ends it";
    const auto shown = [this](const char* shot) {
        return HasObjectNamed(Engine::Json::parse(ReadText(folder / (std::string(shot) + ".json"))), "UI_StartPanel_Guide");
    };
    for (const char* shot : {"01-tap-a-slot.png", "02-swipe-three-times.png", "03-swiped-twice.png", "04-confirm.png"})
        EXPECT_TRUE(shown(shot)) << shot;
    EXPECT_FALSE(shown("05-done.png")) << "closed at the end";

    ASSERT_EQ(Play(ScreenScript("tutorial_second_start.txt", folder), false), 0);
    EXPECT_FALSE(shown("06-second-start.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "06-second-start.png"));
}

// The demo played when no window opens starts fresh, so it must follow the start tutorial.
TEST_F(ScriptOnMainSceneTest, TheDemoPlaysItsThreePlacementsOnAFreshStart) {
    ASSERT_EQ(Play(ScriptWithShotsIn(HEXVALE_DEMO_SCRIPT, folder), false), 0);
    const std::vector<std::string> events = TracedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnUI_TilePlacePanelClick"), 3);
    EXPECT_TRUE(std::filesystem::exists(folder / "06-back.png"));
}

// Tests run the game in-process one run after another: whichever way a run ends, what it set
// up (the UI system above all) is gone after it.
TEST_F(ScriptOnMainSceneTest, EveryWayOutOfARunUndoesItsSetUp) {
    std::ofstream(folder / "quit.txt") << "quit\n";
    struct Case {
        const char* name;
        std::filesystem::path trace;
        std::filesystem::path script;
        int exitCode;
    };
    const Case cases[] = {
        {"an event trace that cannot be written", folder / "missing" / "trace.jsonl", folder / "quit.txt", 1},
        {"a script that cannot be read", folder / "trace.jsonl", folder, 2},
        {"a run to its end", folder / "trace.jsonl", folder / "quit.txt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hexvale::Options options;
        options.headless = true;
        options.dataDir = (folder / "data").string();
        options.scriptPath = c.script.string();
        options.traceEventsPath = c.trace.string();
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        EXPECT_EQ(Hexvale::RunGame(options), c.exitCode);
        EXPECT_FALSE(Engine::UiSystem::IsInstalled());
    }
}

TEST_F(ScriptOnMainSceneTest, ABadLineStopsTheRunWithItsNumber) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Play("frames 2\ntapworld 0 0\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("script line 2: expects 3 numbers"), std::string::npos);
}

} // namespace
