#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Drives the game from a script, one command per line ("#" starts a comment), as a player
// would. Before each frame the app calls BeforeFrame, which runs commands until one needs
// frames to pass (waits, taps, drags). A command that cannot run stops the script with
// "script line N: <why>".
class ScriptRunner {
public:
    // Work spread over frames: called before each frame, true while it needs that frame.
    using FrameTask = std::function<bool()>;
    // Runs a command's words (the name first); sets error and returns null when it cannot.
    // An instant command returns an empty task.
    using Command = std::function<FrameTask(const std::vector<std::string>& words, std::string& error)>;

    // Every command, built-in or added by the game, is registered by name with its usage text.
    void Register(std::string name, std::string usage, Command command);
    bool Has(const std::string& name) const { return commands_.count(name) > 0; }

    // The largest script and the longest line Load takes.
    static constexpr std::size_t kMaxScriptBytes = 16u << 20;
    static constexpr std::size_t kMaxLineBytes = 64u << 10;

    // Reads the script; false with error set when it is not a regular readable file of at most
    // kMaxScriptBytes (a folder, a device such as /dev/zero or a pipe is refused without reading)
    // or a line is longer than kMaxLineBytes.
    bool Load(const std::filesystem::path& file, std::string& error);
    // Takes the lines of text; a byte-order mark before the first is skipped.
    void LoadText(const std::string& text);

    // Runs commands until one needs the coming frame. False once the script is over
    // (finished, quit, or failed).
    bool BeforeFrame();

    bool Failed() const { return !failure_.empty(); }
    // Stops the script at the line running now with "script line N: <why>": for a well-formed
    // line the game's state refuses (no usage text follows), and for tasks that find out over
    // later frames that they cannot finish.
    void FailRunningLine(const std::string& why);
    const std::string& Failure() const { return failure_; }
    // Asks the runner to stop after the current command ("quit").
    void Quit() { quit_ = true; }

    // Where files named by commands (screenshots, dumps) go when their path is relative;
    // empty: the working folder.
    void SetOutputFolder(std::filesystem::path folder) { outputFolder_ = std::move(folder); }
    // The path a command writes to, its folder made when missing.
    std::filesystem::path OutputPath(const std::string& name) const;

    // The seconds one frame advances the game; tasks turn seconds into frames with it.
    void SetFrameSeconds(float seconds) { frameSeconds_ = seconds; }
    float FrameSeconds() const { return frameSeconds_; }
    // Windows: frames take what they take, so "wait" counts real seconds instead of frames.
    void SetRealTimeWaits(bool realTime) { realTimeWaits_ = realTime; }
    bool RealTimeWaits() const { return realTimeWaits_; }

private:
    struct Entry {
        std::string usage;
        Command run;
    };
    std::map<std::string, Entry> commands_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    size_t runningLine_ = 0;
    FrameTask active_;
    std::string failure_;
    bool quit_ = false;
    float frameSeconds_ = 1.0f / 60.0f;
    bool realTimeWaits_ = false;
    std::filesystem::path outputFolder_;
};

// Splits a line into words; "double quoted" words may hold spaces.
std::vector<std::string> SplitScriptWords(const std::string& line);

} // namespace Engine
