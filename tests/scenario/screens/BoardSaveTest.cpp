/*
 * Checks that the board and the player's counts survive being stored and read again: after a kill,
 * on quit, after Back, and from stored strings or numbers that are damaged or out of range. The
 * tests place tiles or write straight into the record, then start play and compare the pieces on
 * the board with what the record holds. The kill test runs two games one after the other on one
 * data folder, the first in a child process, so it must control itself when each one boots.
 */
#include "ScreenSceneSupport.h"

#include "engine/storage/AtomicFile.h"
#include "src/Scripts/GameLimits.h"
#include "src/Scripts/Manager/HexMapManager.h"

#include <csignal>
#include <set>
#include <sys/mman.h>
#include <sys/wait.h>
#include <tuple>

using namespace ScreenTest;

namespace {

// A player past the tutorials of play, so that nothing covers the board.
class BoardSaveTest : public ScreenScene {
protected:
    BoardSaveTest() { finishedTutorials = kPlayTutorials; }
};

// Sums the placements over all tile ids, so two ids with two and one placements give 3. A record
// without a tile string counts as 0.
size_t StoredTileCount(const MapData& map) {
    if (!map.HexTilePosDict) return 0;
    size_t count = 0;
    for (const auto& [id, placements] : HexMapManager::JsonStringToMapData(*map.HexTilePosDict)) count += placements.size();
    return count;
}

// A run killed without warning right after its third placement.
class KilledRunTest : public ScreenScene {
protected:
    KilledRunTest() { finishedTutorials = kPlayTutorials; }
    // Only the folder is prepared here; the test calls Boot itself, once in the child and later in
    // the parent, so the fork happens before any game runs.
    void SetUp() override { PrepareDataFolder(); }

    // Lives in memory shared by two processes, so it holds plain values only: a pointer into the
    // child's heap would mean nothing to the parent.
    struct Placed {
        int count = 0;
        glm::vec3 positions[3];
    };
};

TEST_F(KilledRunTest, TheNextRunFindsTheThreeTilesPlacedBeforeTheKill) {
    // MAP_SHARED keeps the child's writes visible to the parent after the kill; ordinary memory
    // would be copied at the fork and the results lost.
    void* shared = ::mmap(nullptr, sizeof(Placed), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* placed = new (shared) Placed{};

    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        Boot();
        PressStart();
        for (int slot : {0, 1, 2}) PlaceAt(Slot(slot));
        const auto tiles = Pieces(Tiles());
        // The bound of 3 protects the array if the board holds more tiles, while count still
        // reports the real number for the parent to reject.
        for (size_t i = 0; i < tiles.size() && i < 3; ++i) placed->positions[i] = tiles[i].position;
        placed->count = static_cast<int>(tiles.size());
        // Failures recorded in the child never reach the parent's test result, so they become a
        // normal exit, which the parent's WIFSIGNALED check turns into a failure.
        if (HasFailure()) ::_exit(3);
        ::raise(SIGKILL); // no Back, no quit: the process is gone
        ::_exit(4);
    }
    int status = 0;
    // Waiting here also makes sure the first game is gone before the second one boots on the same
    // folder.
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first run ended with status " << status;
    ASSERT_EQ(placed->count, 3);

    Boot();
    EXPECT_EQ(Record()->currentTileNum, 33);
    EXPECT_EQ(StoredTileCount(Record()->MapData), 3u);
    PressStart();
    const auto tiles = Pieces(Tiles());
    ASSERT_EQ(tiles.size(), 3u);
    for (const glm::vec3& position : placed->positions)
        EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(), [&](const BoardPiece& tile) { return Near(tile.position, position); }));
    // The stored slots replace the start-up one: no slot twice, none under a tile.
    std::set<std::tuple<int, int>> seen;
    for (const BoardPiece& slot : Pieces(Slots())) {
        // Positions are compared as whole hundredths, so 1.732 becomes 173 and tiny float
        // differences don't hide a duplicate. The second member is false when the pair was already
        // in the set.
        EXPECT_TRUE(seen.emplace(std::lround(slot.position.x * 100), std::lround(slot.position.z * 100)).second);
        for (const BoardPiece& tile : tiles) EXPECT_FALSE(Near(slot.position, tile.position));
    }
    ::munmap(shared, sizeof(Placed));
}

TEST_F(BoardSaveTest, QuitSavesTheBoardInPlayAndLeavesAClearedBoardsSaveAlone) {
    PressStart();
    PlaceAt(Slot(0));
    PlaceAt(Slot(1));
    const size_t slotsInPlay = Pieces(Slots()).size();

    // In play: whatever the record held, quitting writes the board on screen.
    Record()->MapData = MapData{};
    // The record was emptied just before, so the two tiles found next can only come from this
    // call.
    Screens().OnApplicationQuit();
    EXPECT_EQ(StoredTileCount(Record()->MapData), 2u);
    ASSERT_TRUE(Record()->MapData.HexIndicatorList);
    EXPECT_EQ(HexMapManager::JsonStringToHexIndicator(*Record()->MapData.HexIndicatorList).size(), slotsInPlay);

    // After Back the board is saved and cleared: quitting keeps that save.
    PressBack();
    // A copy, not a reference, so that a change made by the second quit would show in the
    // comparison.
    const MapData afterBack = Record()->MapData;
    Screens().OnApplicationQuit();
    EXPECT_EQ(Record()->MapData, afterBack);
    EXPECT_EQ(StoredTileCount(afterBack), 2u);
}

TEST_F(BoardSaveTest, AStoredDesignNoTemplateCarriesRestoresOnlyTheSlots) {
    Record()->MapData.HexTilePosDict = R"({"00000000-0000-0000-0000-0000000000ff":["1,0,0_0,0,0"]})";
    // The slots don't touch each other and differ from a fresh board's, so finding exactly these
    // two shows that they came from the record.
    Record()->MapData.HexIndicatorList = HexMapManager::HexIndicatorToJsonString({{2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}});
    PressStart();
    EXPECT_EQ(Tiles()->childCount(), 0);
    const auto slots = Pieces(Slots());
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(Near(slots[0].position, {2.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Near(slots[1].position, {-1.0f, 0.0f, 0.0f}));
}

TEST_F(BoardSaveTest, ADamagedBoardKeepsEveryTileThatReadsAndGetsItsSlotsBack) {
    // Taken from a real template so that the two entries under it can be restored; only the other
    // key is unreadable.
    const std::string id = Spawner()->tilePrefabs[0]->GetComponent<HexTile>()->HexId.ToString();
    const std::string map = "{\"" + id + "\":[\"0,0,0_0,0,0\",\"1,0,0_0,60,0\"],\"not-a-guid\":[\"2,0,0_0,0,0\"]}";
    // 1e39 is valid JSON but beyond the largest float, about 3.4e38, so this slot can't be read as
    // a position.
    const std::string slots = "[{\"x\":1e39,\"y\":0.0,\"z\":0.0}]";
    Record()->MapData.HexTilePosDict = map;
    Record()->MapData.HexIndicatorList = slots;

    Engine::ScopedLogCapture log;
    PressStart();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"not-a-guid\" is not a tile id"));
    EXPECT_EQ(Pieces(Tiles()).size(), 2u);
    // Every free side of the two neighbours, each once.
    const auto rebuilt = Pieces(Slots());
    // Two hexagons have 12 sides; the shared edge uses up 2, leaving 10. Two of the spaces around
    // them touch both tiles, so 10 sides lead to 8 different slots.
    EXPECT_EQ(rebuilt.size(), 8u);
    for (const BoardPiece& slot : rebuilt)
        for (const BoardPiece& tile : Pieces(Tiles())) EXPECT_FALSE(Near(slot.position, tile.position));
    // The strings as they were stay beside the player file.
    EXPECT_EQ(Engine::ReadFile(dataDir / "saveData" / "0" / "HexTilePosDict.damaged-1"), map);
    EXPECT_EQ(Engine::ReadFile(dataDir / "saveData" / "0" / "HexIndicatorList.damaged-1"), slots);

    // The board plays on and the next save holds every tile that read.
    PlaceAt(Slot(0));
    // Two tiles that read plus the one just placed; the entry under the bad id is not counted.
    EXPECT_EQ(StoredTileCount(Record()->MapData), 3u);
    HexMapStrings::Problems problems;
    EXPECT_EQ(HexMapManager::JsonStringToHexIndicator(*Record()->MapData.HexIndicatorList, &problems).size(),
              Pieces(Slots()).size());
    EXPECT_TRUE(problems.empty());
}

TEST_F(BoardSaveTest, CountsNoGameCouldReachAreClampedAndStarsSaturate) {
    const std::shared_ptr<PlayerData> stored = Record();
    stored->starNum = 2147483647;
    stored->currentTileNum = -5;
    stored->undoNum = 2000000000;
    // Capturing starts before the second Record() call, since that read is what clamps the values
    // and logs the errors.
    Engine::ScopedLogCapture log;
    const std::shared_ptr<PlayerData> read = Record();
    EXPECT_EQ(read->starNum, GameLimits::kMaxStarNum);
    EXPECT_EQ(read->currentTileNum, 0);
    EXPECT_EQ(read->undoNum, GameLimits::kMaxHeldCount);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "starNum 2147483647 is out of range"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "currentTileNum -5 is out of range; kept as 0"));

    // A connection at the limit stays at the limit (no overflow into negative stars).
    read->currentTileNum = 3;
    // The star count already sits at the limit, so any stars added for the 3 connections must
    // leave it unchanged.
    HexMapManager::Instance()->OnUI_TilePlacePanelClickWithConnectionNum(3);
    EXPECT_EQ(read->starNum, GameLimits::kMaxStarNum);
}

} // namespace
