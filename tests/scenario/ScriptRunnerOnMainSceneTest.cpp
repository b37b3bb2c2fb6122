#include "app/GameApp.h"
#include "engine/reflect/Json.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UiSystem.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/BoardLayers.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty string instead of an error, so a missing trace reads
// as one without events.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Engine::Json> ComponentsOfType(const Engine::Json& node, const std::string& type);

// Plays a script on the real main scene, in this process, as `hexvale --headless --script` does.
class ScriptOnMainSceneTest : public ::testing::Test {
protected:
    // The tests of one process share this name, so the folder is cleared both before and after
    // each test.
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
        // The root has to point at the run's own data folder before the two flags are written, or
        // they would land in another store than the one the run reads.
        Engine::DataFolder::SetRoot(dataDir);
        SaveManager::SetString(GameConst::CheckPrivacyPopup, GameConst::PrivacyPopupPass);
        SaveManager::SetString(GameConst::CheckAntiAddiction, GameConst::AntiAddictionPass);
        // The run that follows must open the store itself and find the flags there, instead of
        // carrying on with the state used to write them.
        SaveManager::ResetStateForTests();
    }

    // Screens whose tutorial the player of the next Play has finished.
    std::vector<std::string> finishedTutorials;
    // The options of the next Play's run.
    uint32_t seed = 7;
    std::string date = "2027-01-05";

    int Play(const std::string& script, bool returningPlayer = true) {
        std::ofstream(folder / "play.txt") << script;
        Hexvale::Options options;
        options.headless = true;
        options.dataDir = (folder / "data").string();
        options.scriptPath = (folder / "play.txt").string();
        options.traceEventsPath = (folder / "trace.jsonl").string();
        options.seed = seed;
        options.date = date;
        // The key-value store stays open between in-process runs; each run opens its own.
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        if (returningPlayer) MarkConsentAndAgeCheckPassed(folder / "data");
        if (!finishedTutorials.empty()) {
            Engine::DataFolder::SetRoot(folder / "data");
            for (const std::string& screen : finishedTutorials) CorvoStudio::Frame::_03_System::SaveManager::SetInt(screen, 1);
            CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        }
        return Hexvale::RunGame(options);
    }
    // Play, with what the run said on stderr.
    int Play(const std::string& script, bool returningPlayer, std::string& said) {
        testing::internal::CaptureStderr();
        const int status = Play(script, returningPlayer);
        said = testing::internal::GetCapturedStderr();
        return status;
    }

    // The payloads the last run's trace holds for the event, in order.
    std::vector<Engine::Json> TracedPayloads(const std::string& event) const {
        std::vector<Engine::Json> payloads;
        std::istringstream trace(ReadText(folder / "trace.jsonl"));
        for (std::string line; std::getline(trace, line);)
            if (Engine::Json parsed = Engine::Json::parse(line); parsed["name"] == event) payloads.push_back(parsed["payload"]);
        return payloads;
    }

    // The event names of the last run's trace, in order.
    std::vector<std::string> TracedEvents() const {
        std::vector<std::string> events;
        std::istringstream trace(ReadText(folder / "trace.jsonl"));
        // The trace holds one JSON object per line, so each line is parsed by itself.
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

    // What each channel plays: the music on one of them.
    const std::vector<Engine::Json> sources = ComponentsOfType(world, "AudioSource");
    ASSERT_FALSE(sources.empty());
    const auto music = std::find_if(sources.begin(), sources.end(), [](const Engine::Json& source) { return source["clip"] == "music02"; });
    ASSERT_NE(music, sources.end()) << "no channel holds the music";
    EXPECT_EQ((*music)["isPlaying"], true);
    EXPECT_TRUE((*music)["loop"].is_boolean());
    EXPECT_EQ((*music)["mute"], false);
    EXPECT_TRUE((*music)["volume"].is_number());
    // A tile is on offer, so the main camera hides the slots' layer.
    const std::vector<Engine::Json> cameras = ComponentsOfType(world, "Camera");
    ASSERT_FALSE(cameras.empty());
    const auto mask = cameras[0]["cullingMask"].get<uint32_t>();
    EXPECT_EQ(mask >> BoardLayers::kIndicator & 1u, 0u) << "the slots are hidden while a tile is on offer";
    EXPECT_NE(mask, 0u);
}

// All three runs pass false, so the fixture writes no flags. The later starts skip the panels only
// because of what the first run stored in the shared data folder.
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

// Every component of the type in a dump, depth first.
std::vector<Engine::Json> ComponentsOfType(const Engine::Json& node, const std::string& type) {
    std::vector<Engine::Json> found;
    std::function<void(const Engine::Json&)> visit = [&](const Engine::Json& at) {
        if (at.is_object()) {
            if (at.contains("components"))
                for (const auto& component : at["components"])
                    if (component["type"] == type) found.push_back(component);
            for (const auto& [key, value] : at.items())
                if (key != "components") visit(value);
        } else if (at.is_array()) {
            for (const auto& value : at) visit(value);
        }
    };
    visit(node);
    return found;
}

// A committed script with its screenshots written to shots and, with withDumps, a dump of the
// world after each screenshot to shots/<name>.json.
std::string ScriptWithShotsIn(const std::filesystem::path& file, const std::filesystem::path& shots, bool withDumps = true) {
    std::istringstream lines(ReadText(file));
    std::string script;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("screenshot ", 0) != 0) {
            script += line + "\n";
            continue;
        }
        const std::filesystem::path shot = shots / line.substr(11);
        script += "screenshot " + shot.string() + "\n";
        if (withDumps) script += "dump " + shot.string() + ".json\n";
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
        // A bare name is not enough: the node must also have components, which marks a game object
        // in the dump. The active flag is not looked at, so a hidden object that is in the dump
        // counts as present.
        if (node.contains("name") && node["name"] == name && node.contains("components")) return true;
        // Objects may sit at any depth under scenes, roots and children, so each value is
        // searched, and the first hit ends the search.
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
    // The counts below stop at this point, so turns and confirmations made after the tutorial do
    // not add to them.
    const auto finished = std::find(events.begin(), events.end(), "OnFinishGuide");
    ASSERT_NE(finished, events.end()) << "the scripted taps and swipes reach the board through the mask";
    // Left and right turns are added up, because a swipe in either direction is a turn; only their
    // sum has to be three.
    EXPECT_EQ(std::count(events.begin(), finished, "On_TileRightRotate") + std::count(events.begin(), finished, "On_TileLeftRotate"), 3);
    EXPECT_EQ(std::count(events.begin(), finished, "OnUI_TilePlacePanelClick"), 1) << "the confirmation ends it";
    // Reads the dump taken right after the screenshot: "04-confirm.png" is looked up as
    // "04-confirm.png.json".
    const auto shown = [this](const char* shot) {
        return HasObjectNamed(Engine::Json::parse(ReadText(folder / (std::string(shot) + ".json"))), "UI_StartPanel_Guide");
    };
    for (const char* shot : {"01-tap-a-slot.png", "02-swipe-three-times.png", "03-swiped-twice.png", "04-confirm.png"})
        EXPECT_TRUE(shown(shot)) << shot;
    EXPECT_FALSE(shown("05-done.png")) << "closed at the end";

    // Played on the same data folder, so the finished tutorial is already on record when this run
    // starts.
    ASSERT_EQ(Play(ScreenScript("tutorial_second_start.txt", folder), false), 0);
    EXPECT_FALSE(shown("06-second-start.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "06-second-start.png"));
}

// The demo played when no window opens starts fresh, so it must follow the start tutorial.
TEST_F(ScriptOnMainSceneTest, TheDemoPlaysItsThreePlacementsOnAFreshStart) {
    ASSERT_EQ(Play(ScriptWithShotsIn(HEXVALE_DEMO_SCRIPT, folder), false), 0);
    const std::vector<std::string> events = TracedEvents();
    // Counted over the whole trace, so a placement made during the tutorial is one of the three.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnUI_TilePlacePanelClick"), 3);
    EXPECT_TRUE(std::filesystem::exists(folder / "06-back.png"));
}

// A press a finger could not make stops the run at its line: the control is under a
// tutorial's mask, under a modal panel, or the point is off the screen.
TEST_F(ScriptOnMainSceneTest, RefusesPressesAPlayerCouldNotMake) {
    struct Case {
        const char* name;
        bool tutorialsFinished;
        std::string script;
        std::string refusal;
    };
    const std::string start = "wait 1.2\nbutton UI_StartPanel.startGameBtn\nwait 2.6\n";
    const Case cases[] = {
        {"behind the start tutorial's mask", false, start + "button UI_TileSpawnList.lwBtn\n",
         "script line 4: UI_TileSpawnList.lwBtn is covered by GameRoot/Canvas/layer05/UI_StartPanel_Guide/Mask"},
        {"a slot outside the mask's hole", false, start + "tapworld 1 0 0\n",
         "script line 4: the point (1, 0, 0) is covered by GameRoot/Canvas/layer05/UI_StartPanel_Guide/Mask"},
        {"behind the lucky wheel", true, start + "button UI_TileSpawnList.lwBtn\nwait 1\nbutton UI_BoosterPanel.btnRefresh\n",
         "script line 6: UI_BoosterPanel.btnRefresh is covered by GameRoot/Canvas/layer04/UI_Zephra_LuckyWheel_01"},
        {"behind the settings panel", false, "wait 1.2\nbutton UI_StartPanel.GameSettingBtn\nwait 0.6\nbutton UI_StartPanel.startGameBtn\n",
         "script line 4: UI_StartPanel.startGameBtn is covered by GameRoot/Canvas/layer03/UI_SettingPanel"},
        {"off screen", true, start + "tapworld 40 0 0\n", "script line 4: the point (40, 0, 0) is off screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "data");
        finishedTutorials = c.tutorialsFinished ? std::vector<std::string>{"UI_StartPanel", "UI_TileSpawnList", "UI_BoosterPanel",
                                                                           "UI_InGameMissionPanel", "UI_GameConnectionScorePanel"}
                                                : std::vector<std::string>{};
        std::string said;
        EXPECT_EQ(Play(c.script, true, said), 1);
        EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
        EXPECT_EQ(said.find("usage"), std::string::npos) << "a well-formed line: " << said;
    }
}

// Headless, the game's clock runs on its frames from the date it was given: a wait crosses
// midnight, and the calendar pays the next day's entry.
TEST_F(ScriptOnMainSceneTest, TheClockFollowsTheFramesAcrossMidnight) {
    const std::string days = "GameRoot/Canvas/layer03/UI_DailyRewardsPanel/Pop/Body/Days/";
    auto script = [&](const std::string& wait) {
        return "wait 1.2\n"
               "date 2027-01-05 23:59:00\n"
               "button UI_StartPanel.DailyRewardBtn\nwait 0.5\nclick " + days + "3\nwait 0.4\n"
               "button UI_DailyRewardGetPanel.okBtn\nwait 0.3\n"
               "wait " + wait + "\n"
               "button UI_StartPanel.DailyRewardBtn\nwait 0.5\nclick " + days + "2\nwait 0.4\n"
               "button UI_DailyRewardGetPanel.okBtn   # the next day's reward came\n";
    };
    std::string said;
    ASSERT_EQ(Play(script("60"), true, said), 0) << said;
    // Still before midnight, the second entry pays nothing: no reward panel to close.
    std::filesystem::remove_all(folder / "data");
    EXPECT_EQ(Play(script("20"), true, said), 1);
    EXPECT_NE(said.find("script line 14: no live UI_DailyRewardGetPanel"), std::string::npos) << said;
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
    // The first line is valid and the second gives two of the three numbers, which shows that
    // lines are counted from 1 and that the message names the faulty one.
    EXPECT_EQ(Play("frames 2\ntapworld 0 0\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("script line 2: expects 3 numbers"), std::string::npos);
}

// Runs the README and docs/ tell a reader to make: the scripts that share one fresh data
// folder, in order, with the seed their comments name.
struct DocumentedRun {
    const char* name;
    std::vector<std::string> scripts; // from the source folder
    std::optional<uint32_t> seed;
};

class DocumentedRunTest : public ScriptOnMainSceneTest, public ::testing::WithParamInterface<DocumentedRun> {};

// Each plays to its last line from a fresh data folder: consent, login and the tutorials a
// new player meets included, every press through the hit test a finger meets.
TEST_P(DocumentedRunTest, PlaysToItsLastLine) {
    const DocumentedRun& run = GetParam();
    date.clear(); // the clock of the machine, as a reader's run has it
    if (run.seed) seed = *run.seed;
    for (const std::string& script : run.scripts) {
        SCOPED_TRACE(script);
        std::string said;
        const std::filesystem::path file = std::filesystem::path(HEXVALE_SOURCE_DIR) / script;
        ASSERT_EQ(Play(ScriptWithShotsIn(file, folder / "shots", false), false, said), 0) << said;
        EXPECT_EQ(said.find("script line"), std::string::npos) << said;
    }
    EXPECT_FALSE(std::filesystem::is_empty(folder / "shots")) << "its screenshots were taken";
}

INSTANTIATE_TEST_SUITE_P(
    ReadmeAndDocs, DocumentedRunTest,
    ::testing::Values(
        DocumentedRun{"FirstAndSecondStart", {"tests/scenario/screens/scripts/first_start.txt", "tests/scenario/screens/scripts/second_start.txt"}, {}},
        DocumentedRun{"Tutorials",
                      {"tests/scenario/screens/scripts/start_tutorial.txt", "tests/scenario/screens/scripts/tutorial_second_start.txt",
                       "tests/scenario/screens/scripts/panel_tutorials.txt"},
                      16},
        DocumentedRun{"Missions", {"tests/scenario/screens/scripts/missions.txt"}, 8},
        DocumentedRun{"Boosters", {"docs/screenshots/boosters/boosters.txt"}, 11},
        DocumentedRun{"Daily", {"tests/scenario/screens/scripts/daily.txt"}, {}},
        DocumentedRun{"Wheel", {"tests/scenario/screens/scripts/wheel.txt"}, 3},
        DocumentedRun{"Settings", {"tests/scenario/screens/scripts/settings.txt"}, {}},
        DocumentedRun{"Demo", {"assets/scripts/Demo.txt"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The mission run's trace shows each mission record with its fields.
TEST_F(ScriptOnMainSceneTest, MissionRecordsTraceWithTheirFields) {
    seed = 8;
    date.clear();
    std::string said;
    ASSERT_EQ(Play(ScriptWithShotsIn(std::filesystem::path(HEXVALE_SCREEN_SCRIPTS) / "missions.txt", folder / "shots", false), false, said), 0)
        << said;
    const std::vector<Engine::Json> river = TracedPayloads("OnRiverTileMissionSetTrigger");
    ASSERT_FALSE(river.empty()) << "the river mission of seed 8";
    EXPECT_EQ(river[0], Engine::Json::parse(R"({"$type": "InGameMissionArgs", "targetValue": 3, "missionConst": "OnRiverTileMissionSetTrigger"})"));
}

// In a window, frames take real time: "wait" counts seconds, not frames, and without vsync
// (the offscreen driver has none) the cap holds the frame rate.
TEST_F(ScriptOnMainSceneTest, AWindowWaitsRealSecondsAtTheCappedRate) {
    std::ofstream(folder / "window.txt") << "wait 2\nevent OnUI_TileSpawnListNumChange int 0\n";
    const std::string command = "env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '" HEXVALE_GAME_BINARY "' --max-fps 5 --data-dir '" +
                                (folder / "window-data").string() + "' --script '" + (folder / "window.txt").string() +
                                "' --trace-events '" + (folder / "window.jsonl").string() + "' > /dev/null 2>&1";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 2.0);
    std::istringstream trace(ReadText(folder / "window.jsonl"));
    std::optional<Engine::Json> raised;
    for (std::string line; std::getline(trace, line);)
        if (Engine::Json parsed = Engine::Json::parse(line); parsed["name"] == "OnUI_TileSpawnListNumChange" && parsed["payload"] == 0)
            raised = parsed;
    ASSERT_TRUE(raised) << "the line after the wait ran";
    // Counted as frames at 60 a second, the wait would have run 120 of them.
    EXPECT_LE((*raised)["frame"].get<int>(), 2 * 5 + 2) << "at most five frames a second";
}

} // namespace
