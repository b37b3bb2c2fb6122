/*
 * Plays short text scripts through a ScriptRunner and checks what reaches the input state, the
 * clock and a dumped file, or which failure text stops the script. The fixture registers the
 * commands for a screen of 100 x 200 pixels and plays frames of 0.1 seconds, so each frame count
 * and position can be worked out by hand. Behaviours placed in the world log the input they see in
 * each frame, and the tests compare those lines. Script files that cannot be loaded are tested
 * apart, with no world and no commands.
 */
#include "engine/automation/EngineTypes.h"
#include "engine/automation/ScriptCommands.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/run/FrameLoop.h"
#include "engine/ui/Text.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace Engine;

namespace {

// GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&& once it is inlined (optimised builds).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
// Records, per frame, what the primary pointer did.
class PointerLog : public Behaviour {
public:
    std::vector<std::string> lines;
    void Update() override {
        const glm::vec2 at = Input::mousePosition();
        std::string line = std::to_string(Time::frameCount()) + ":";
        // The tests compare whole lines, so the order down, up, held is part of what they expect,
        // as in "1: down held 10,150".
        if (Input::GetMouseButtonDown(0)) line += " down";
        if (Input::GetMouseButtonUp(0)) line += " up";
        if (Input::GetMouseButton(0)) line += " held";
        line += " " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y));
        lines.push_back(line);
    }
};

#pragma GCC diagnostic pop
class ScriptRunnerTest : public EngineTest::WorldTest {
protected:
    ScriptRunner runner;
    // The component belongs to its game object; the pointer is not to be used once TearDown has
    // reset the world.
    PointerLog* log = nullptr;
    int frames = 0;

    // The log is added last, since WorldTest::SetUp resets the world it lives in.
    void SetUp() override {
        WorldTest::SetUp();
        FrameLoop::Reset();
        Input::Reset();
        // Must equal the frame length Play passes to RunFrame: the runner turns a script's seconds
        // into frames with it, 0.5 seconds into 5.
        runner.SetFrameSeconds(0.1f);
        RegisterEngineScriptCommands(runner, [] { return glm::ivec2(100, 200); });
        log = GameObject::Create("Log")->AddComponent<PointerLog>();
    }
    void TearDown() override {
        // The date command sets a clock shared by the whole process, which would carry over into
        // later tests.
        Clock::ResetToSystem();
        Input::Reset();
        WorldTest::TearDown();
    }
    // Plays the script as the app does; returns the frames it took.
    void Play(const std::string& text) {
        runner.LoadText(text);
        frames = 0;
        // The limit keeps a script that never ends from hanging the test run.
        while (frames < 1000) {
            // The order matters: input opens its frame, the runner feeds it the script's events,
            // and RunFrame then lets the behaviours see them.
            Input::BeginFrame();
            // False means the script has ended or failed. That frame is neither run nor counted,
            // so "quit" gives 0 frames.
            if (!runner.BeforeFrame()) break;
            FrameLoop::RunFrame(0.1);
            ++frames;
        }
    }
};

TEST_F(ScriptRunnerTest, WaitsAndFramesTakeTheirFrames) {
    struct Case {
        const char* script;
        int frames;
    };
    // A wait that is no whole number of frames is rounded up: 0.25 seconds at 0.1 takes 3.
    // Comments and empty lines take no frame, so 3 + 2 gives 5.
    const Case cases[] = {
        {"wait 0.5", 5}, {"wait 0", 0}, {"frames 3\n# comment\n\nframes 2 # trailing", 5}, {"wait 0.25", 3}, {"quit\nframes 9", 0},
    };
    for (const Case& c : cases) {
        Play(c.script);
        EXPECT_FALSE(runner.Failed()) << c.script << ": " << runner.Failure();
        EXPECT_EQ(frames, c.frames) << c.script;
    }
}

TEST_F(ScriptRunnerTest, TapIsDownOneFrameAndUpTheNextFromTopLeftPixels) {
    Play("tap 10 50");
    ASSERT_EQ(log->lines.size(), 2u);
    // Scripts count y from the top, the input from the bottom: 200 - 50 = 150.
    EXPECT_EQ(log->lines[0], "1: down held 10,150");
    EXPECT_EQ(log->lines[1], "2: up 10,150");
}

TEST_F(ScriptRunnerTest, DragMovesEveryFrameFromStartToEnd) {
    Play("drag 0 0 40 0 0.4");
    // One frame presses, four (0.4 / 0.1) move by 10 pixels each, and one lifts: 6 in all. The
    // third frame is thus two steps along, at x = 20.
    ASSERT_EQ(log->lines.size(), 6u);
    EXPECT_EQ(log->lines.front(), "1: down held 0,200");
    EXPECT_EQ(log->lines[2], "3: held 20,200");
    EXPECT_EQ(log->lines.back(), "6: up 40,200");
}

// Per frame: the touches held, their spread, the wheel and the keys.
class GestureLog : public Behaviour {
public:
    std::vector<std::string> lines;
    void Update() override {
        std::string line = std::to_string(Input::touchCount()) + " touches";
        // The spread needs a second touch, so it is measured only when exactly two are held.
        if (Input::touchCount() == 2)
            line += " spread " + std::to_string(static_cast<int>(std::lround(
                                     glm::distance(Input::GetTouch(0).position, Input::GetTouch(1).position))));
        if (Input::mouseScrollDelta() != 0.0f) line += " wheel " + std::to_string(static_cast<int>(Input::mouseScrollDelta()));
        if (Input::GetKeyDown(Key::Escape)) line += " escape";
        if (Input::GetPrimaryTap()) line += " tap";
        lines.push_back(line);
    }
};

TEST_F(ScriptRunnerTest, PinchWheelAndKeyFeedWhatTheirDevicesWould) {
    auto* gestures = GameObject::Create("Gestures")->AddComponent<GestureLog>();
    // The screen is 100 wide: a pinch that opens starts apart enough for its spread to
    // change by twice the tap slop (48 pixels to 96).
    Play("pinch 50 100 2 0.2\nwheel 10 10 -3\nkey Escape\nkey \"AC Back\"");
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    // The spread grows by equal ratios, not equal steps: factor 2 over two frames is 48, then 48 x
    // 1.414 = 67.9, rounded to 68, then 96. The last two rows are alike because "AC Back" arrives
    // as Key::Escape.
    const std::vector<std::string> expected = {
        "2 touches spread 48", "2 touches spread 68", "2 touches spread 96",
        "2 touches spread 96", // both up: no tap, a pinch presses nothing
        "0 touches",           // the wheel's mouse hovers first, pressing nothing
        "0 touches wheel -3", "0 touches escape", "0 touches escape",
    };
    EXPECT_EQ(gestures->lines, expected);
}

TEST_F(ScriptRunnerTest, DateSetsTheClock) {
    Play("date 2027-02-28 23:59:30");
    // Only the day is compared, because the clock runs on from the time set; 30 seconds remain
    // before midnight.
    EXPECT_EQ(Clock::Now().ToDateString(), "2027-02-28");
}

TEST_F(ScriptRunnerTest, DatesOutsideTheYears1970To9999AreRefused) {
    for (const char* line : {"date 10000-01-01", "date 0000-01-01", "date 1969-12-31"}) {
        // A new runner has neither commands nor a frame length, so both are set again before it
        // plays.
        runner = ScriptRunner();
        runner.SetFrameSeconds(0.1f);
        RegisterEngineScriptCommands(runner, [] { return glm::ivec2(100, 200); });
        Play(line);
        EXPECT_TRUE(runner.Failed()) << line;
    }
}

// A label holding bytes that are no UTF-8 (from anywhere) is dumped with replacement characters.
TEST_F(ScriptRunnerTest, DumpWritesATextThatIsNoUtf8) {
    RegisterEngineTypes();
    // Neither byte can occur anywhere in UTF-8.
    GameObject::Create("Label")->AddComponent<Text>()->text = "bad \xFF\xC0 text";
    // The process id keeps test processes running side by side from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("dump-" + std::to_string(::getpid()) + ".json");
    Play("dump " + file.string());
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    std::ifstream in(file);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. The search ends after the first
    // one, so it leaves open how many stand for the two bad bytes.
    EXPECT_NE(written.find("bad \xEF\xBF\xBD"), std::string::npos);
}

TEST_F(ScriptRunnerTest, TypeCommitsTheTextAsAKeyboardDoes) {
    // The quotes keep the space inside one argument. What both commands typed is joined in order
    // and still waiting when the script is over.
    Play("type \"7315 ab\"\ntype 好");
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    EXPECT_EQ(Input::TakeTypedText(), "7315 ab好");
}

TEST_F(ScriptRunnerTest, BadLinesStopTheScriptWithTheirNumber) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // Numbers can fail in two ways: 40000000 parses and then breaks the limit of 86400 seconds,
    // while 1e39, beyond the largest float (about 3.4e38), is refused as a number, as nan is.
    const Case cases[] = {
        {"frames 1\nfly 3", "script line 2: unknown command \"fly\""},
        {"tap 10", "script line 1: expects 2 numbers (usage: tap X Y)"},
        {"wait soon", "script line 1: \"soon\" is not a number"},
        {"wait -1", "script line 1: waits from 0 to 86400 seconds"},
        {"wait 40000000", "script line 1: waits from 0 to 86400 seconds"},
        {"wait nan", "script line 1: \"nan\" is not a number"},
        {"wait 1e39", "script line 1: \"1e39\" is not a number"},
        {"drag 0 0 10 10 1e9", "script line 1: a drag takes from 0 to 60 seconds"},
        {"date 2027-02-30", "script line 1: \"2027-02-30\" is not a valid date"},
        {"frames -2", "script line 1: expects a frame count"},
        {"type", "script line 1: expects one text"},
        {"type 73 15", "script line 1: expects one text"},
        {"pinch 50 50 2", "script line 1: expects 4 numbers"},
        {"pinch 50 50 0 1", "script line 1: a pinch's factor runs from 0.05 to 20"},
        {"pinch 50 50 2 -1", "script line 1: a pinch takes from 0 to 60 seconds"},
        {"wheel 50 50 many", "script line 1: \"many\" is not a number"},
        {"wheel 50 50 1000", "script line 1: a wheel turns at most 100 steps either way"},
        {"key", "script line 1: expects an SDL key name"},
        {"key Escpe", "script line 1: \"Escpe\" is not an SDL key name"},
        {"key F5", "script line 1: the game reacts to no key \"F5\""},
    };
    for (const Case& c : cases) {
        Play(c.script);
        EXPECT_TRUE(runner.Failed()) << c.script;
        // rfind from position 0 tests for a prefix, so a row may leave off the end of a message,
        // such as its usage text.
        EXPECT_EQ(runner.Failure().rfind(c.failure, 0), 0u) << c.script << " gave: " << runner.Failure();
    }
}

TEST_F(ScriptRunnerTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // The literal is split because a hex escape takes every hex digit that follows: the f of
    // "frames" would be read as part of \xBF.
    Play("\xEF\xBB\xBF" "frames 2\n");
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    EXPECT_EQ(frames, 2);
}

// Script files that must be refused before anything runs.
struct BadScriptFile {
    // Becomes part of the test's name, where GoogleTest wants only letters and digits.
    const char* name;
    // Creates what the case needs inside the folder and returns the path to load. The lambdas
    // capture nothing, so they convert to this plain function pointer.
    std::filesystem::path (*make)(const std::filesystem::path& folder);
    const char* error;
};

const BadScriptFile kBadScriptFiles[] = {
    {"Folder", [](const std::filesystem::path& folder) { return folder; }, "is not a regular file"},
    {"EndlessDevice", [](const std::filesystem::path&) { return std::filesystem::path("/dev/zero"); }, "is not a regular file"},
    {"PipeWithoutWriter",
     [](const std::filesystem::path& folder) {
         ::mkfifo((folder / "pipe").c_str(), 0600);
         // A plain open for reading would block until a writer came, and none does here, so the
         // file's kind has to be checked before it is opened.
         return folder / "pipe";
     },
     "is not a regular file"},
    {"Missing", [](const std::filesystem::path& folder) { return folder / "none.txt"; }, "cannot read script"},
    {"Oversized",
     [](const std::filesystem::path& folder) {
         std::ofstream(folder / "big.txt") << "frames 1\n";
         // Growing the file puts it one byte over the limit without writing 16 MiB.
         std::filesystem::resize_file(folder / "big.txt", ScriptRunner::kMaxScriptBytes + 1);
         return folder / "big.txt";
     },
     "is larger than 16 MiB"},
    {"LineTooLong",
     [](const std::filesystem::path& folder) {
         std::ofstream(folder / "long.txt") << "frames 1\n" << std::string(ScriptRunner::kMaxLineBytes + 1, '#') << "\n";
         return folder / "long.txt";
     },
     "script line 2 is longer than 65536 bytes"},
};

class BadScriptFileTest : public ::testing::TestWithParam<BadScriptFile> {};

TEST_P(BadScriptFileTest, IsRefusedWithOneLine) {
    StorageTest::TempFolder folder;
    // No commands are registered, so the refusal comes from loading alone.
    ScriptRunner runner;
    std::string error;
    EXPECT_FALSE(runner.Load(GetParam().make(folder.path()), error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, BadScriptFileTest, ::testing::ValuesIn(kBadScriptFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

