#pragma once
// The whole game in this process, headless, played by taps and drags fed through the engine's
// input: a press lands wherever the UI's hit test and the board's picking send it, exactly as
// a finger's would.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

struct PlayerData;
class HexTile;

namespace Soak {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// Something a player could press now: a button or input field whose centre the hit test gives
// to it, a free slot or a placed tile with no UI above it.
struct Target {
    std::string kind;   // "button", "field", "slot", "tile"
    std::string name;   // the panel and object ("UI_SettingPanel/MusicBtn"), or the kind
    glm::vec2 pixel{0.0f}; // bottom-left origin
};

class Game {
public:
    // Boots the main scene on the data folder, as a returning player who gave consent.
    void Boot(const std::filesystem::path& dataDir, uint32_t seed);
    void Shutdown();

    // One frame; feed runs after the frame's input is cleared and before the frame.
    static void Frame(const std::function<void()>& feed = {});
    static void Seconds(float seconds);
    static void Tap(glm::vec2 pixel);
    static void Drag(glm::vec2 from, glm::vec2 to, float seconds);
    static void PressBackKey();
    static void Type(const std::string& text);

    // Everything that would take a press at this moment.
    static std::vector<Target> Pressable();
    // An input field has the keyboard.
    static bool FieldFocused();
    // The tile on offer waits for a turn or a confirmation.
    static bool TileOnOffer();
    // The start screen has slid away and the board takes presses.
    static bool InPlay();

    // The game's state, as the checks read it.
    static PlayerData* Record();
    static std::vector<HexTile*> PlacedTiles();
    static std::vector<glm::vec3> FreeSlots();
    static std::vector<std::string> ShownPanels();
    // The names of shown pop-ups whose centre the start screen covers.
    static std::vector<std::string> PopUpsBehindTheStartScreen();
    static std::filesystem::path RecordFile();
};

} // namespace Soak
