#pragma once
#include "engine/core/GameObject.h"
#include "src/Scripts/Controller/HexController.h"
#include "src/Scripts/HexSpawner.h"
#include "src/Scripts/Manager/HexMapManager.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <set>
#include <string>
#include <vector>

namespace BoardBench {

// The board prefab over a new player's record, holding tileCount placed catalogue tiles in a
// spiral around the origin, a slot on every free neighbour of them, and a tray of three.
// One scene at a time: building a new one resets the engine.
class BoardBenchScene {
public:
    explicit BoardBenchScene(int tileCount);
    ~BoardBenchScene();
    BoardBenchScene(const BoardBenchScene&) = delete;
    BoardBenchScene& operator=(const BoardBenchScene&) = delete;

    // Slots on the board's edge that touch two placed tiles: where the next placement goes.
    const std::vector<glm::vec3>& EdgeSlots() const { return edgeSlots_; }

    // The slot at the spot, noting the slots there are before a placement; null when none.
    Engine::Transform* PreparePlacement(const glm::vec3& slotPosition);
    // What the player does for one placement: press the slot, let the side matches run,
    // confirm, the board written into the player record for the confirmation's one write (left
    // out when saveBoard is false). False, with why, when a step did not happen.
    bool Place(Engine::Transform* slot, bool saveBoard, std::string& why);
    // Lets the placement's animations end, then takes the tile placed at slotPosition out of
    // the board again: its record, its connections, the slots it opened, and the stack count.
    bool TakeBack(const glm::vec3& slotPosition, std::string& why);

    // Game time of one frame (the headless platform's step).
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static void RunFor(double seconds);

    HexMapManager* registry = nullptr;
    HexController* controller = nullptr;
    HexSpawner* spawner = nullptr;
    int framesPerPlacement = 0;
    // Sides the side matches connected, over every placement so far.
    int64_t connectedSides = 0;
    // Errors logged since the scene was built.
    int errorLines = 0;
    std::string firstError;

private:
    void BuildSpiral(int tileCount);

    int logSink_ = 0;
    std::vector<glm::vec3> edgeSlots_;
    std::set<uint64_t> slotsBeforePlacement_;
};

} // namespace BoardBench
