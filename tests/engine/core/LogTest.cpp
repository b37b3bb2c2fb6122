/*
 * Checks how engine log text is escaped and which paths the log file accepts. The table-driven
 * tests call EscapeLogText directly, while the file tests write through Log into a temporary
 * folder and read the bytes back with ReadAll. The open log is shared by the whole process, so
 * these tests close it before they inspect a file.
 */
#include "engine/core/Log.h"
#include "tests/engine/storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string logged;
};

// Backslashes already in the text stay single, as the last row shows. The C1 row splits its
// literal after \x9b because a hex escape takes in every hex digit that follows, and "31" would
// join it.
const EscapeCase kEscapes[] = {
    {"ForgedLine", "1,0,0_0,0,0\n[error] forged", "1,0,0_0,0,0\\n[error] forged"},
    {"TerminalEscape", "a\x1b[2Jb", "a\\x1b[2Jb"},
    {"C1Escape", "a\xc2\x9b" "31mb", "a\\u009b31mb"},
    {"CarriageReturnTabDelete", "a\rb\tc\x7f", "a\\rb\\tc\\x7f"},
    {"PrintableAndChineseKept", "存档 \\ 100% ok \xc2\xa9", "存档 \\ 100% ok \xc2\xa9"},
};

class LogEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(LogEscapeTest, ControlCharactersAreWrittenOut) {
    EXPECT_EQ(Engine::EscapeLogText(GetParam().text), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Texts, LogEscapeTest, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFileTest, ALoggedNewlineCannotStartALineOfItsOwn) {
    StorageTest::TempFolder temp;
    ASSERT_TRUE(Engine::Log::OpenFile(temp / "game.log"));
    Engine::Log::Warning("placement \"0,0,0\n[error] forged\"");
    Engine::Log::CloseFile();
    const std::string text = ReadAll(temp / "game.log");
    // The one newline counted is the line's own ending; the newline inside the message must appear
    // as a backslash and an n.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("[warning] placement \"0,0,0\\n[error] forged\""), std::string::npos) << text;
}

TEST(LogFileTest, APathThatIsALinkOrNoPlainFileIsRefused) {
    StorageTest::TempFolder temp;
    // The temporary stream closes at the end of this statement, so "keep" is on disk before the
    // link is made.
    std::ofstream(temp / "outside.txt") << "keep";
    std::filesystem::create_symlink(temp / "outside.txt", temp / "linked.log");
    ::mkfifo((temp / "pipe.log").c_str(), 0600);
    for (const char* name : {"linked.log", "pipe.log"}) {
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(Engine::Log::OpenFile(temp / name)) << name;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "logging to stderr only")) << name;
        // Logged after the refusal, so a link that had been followed after all would show up as
        // extra text in outside.txt.
        Engine::Log::Error("not for that file");
    }
    Engine::Log::CloseFile();
    EXPECT_EQ(ReadAll(temp / "outside.txt"), "keep");
}

} // namespace
