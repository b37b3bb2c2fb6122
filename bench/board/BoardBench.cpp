#include "bench/board/BoardBenchScene.h"
#include "bench/board/IoCount.h"
#include "bench/board/PeakMemory.h"
#include "src/Scripts/UI/BoardStore.h"

#include "engine/physics/ColliderRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "src/Scripts/Entity/Boat.h"
#include "src/Scripts/RiverWay.h"

#include <benchmark/benchmark.h>
#include <string>

namespace BoardBench {
namespace {

// The board in use; built once per size, since the framework runs each benchmark body several
// times. The last one is left to the end of the process: the engine's statics it would tear
// down are gone by the time static destructors run.
BoardBenchScene& UseBoard(int tileCount) {
    static int builtCount = -1;
    static BoardBenchScene* scene = nullptr;
    if (builtCount != tileCount) {
        delete scene;
        scene = new BoardBenchScene(tileCount);
        builtCount = tileCount;
    }
    return *scene;
}

bool ReportBrokenScene(benchmark::State& state, const BoardBenchScene& scene) {
    if (!scene.registry || !scene.controller || !scene.spawner) state.SkipWithError("the board prefab did not load");
    else if (scene.EdgeSlots().empty()) state.SkipWithError("the board has no edge slot");
    else if (scene.errorLines > 0) state.SkipWithError(("an error was logged: " + scene.firstError).c_str());
    else return false;
    return true;
}

// One placement on a board of N tiles: the offer at an edge slot, the frames until its side
// matches have run, the confirm (new slots, records, stars) with its save of the player record.
// The tile is taken out again untimed, so every placement meets a board of N.
void PlaceTiles(benchmark::State& state, bool saveBoard) {
    BoardBenchScene& scene = UseBoard(static_cast<int>(state.range(0)));
    if (ReportBrokenScene(state, scene)) return;
    const auto& spots = scene.EdgeSlots();
    size_t next = 0;
    const int64_t connectedBefore = scene.connectedSides;
    int64_t flushes = 0;
    int64_t bytes = 0;
    std::string why;
    for (auto _ : state) {
        state.PauseTiming();
        const glm::vec3 spot = spots[next++ % spots.size()];
        Engine::Transform* slot = scene.PreparePlacement(spot);
        const int64_t flushesBefore = FlushCount();
        const int64_t bytesBefore = BytesWritten();
        state.ResumeTiming();
        const bool placed = scene.Place(slot, saveBoard, why);
        state.PauseTiming();
        flushes += FlushCount() - flushesBefore;
        bytes += BytesWritten() - bytesBefore;
        const bool restored = placed && scene.TakeBack(spot, why);
        state.ResumeTiming();
        if (!restored) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    if (scene.errorLines > 0) state.SkipWithError(("an error was logged: " + scene.firstError).c_str());
    state.counters["frames"] = scene.framesPerPlacement;
    state.counters["connected_sides"] = benchmark::Counter(static_cast<double>(scene.connectedSides - connectedBefore),
                                                           benchmark::Counter::kAvgIterations);
    state.counters["tiles"] = static_cast<double>(scene.controller->SpawnedTileDict.size());
    state.counters["fsyncs"] = benchmark::Counter(static_cast<double>(flushes), benchmark::Counter::kAvgIterations);
    state.counters["bytes_written"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_PlaceTile(benchmark::State& state) {
    PlaceTiles(state, true);
}

// The same without writing the board into the record (the stack's change still saves the record
// once): what the board itself costs, its slots, side queries and registries.
void BM_PlaceTileWithoutBoardString(benchmark::State& state) {
    PlaceTiles(state, false);
}

size_t PlacementCount(const HexMapManager::TilePositions& positions) {
    size_t count = 0;
    for (const auto& [design, placements] : positions) count += placements.size();
    return count;
}

// The board's saved text of N tiles, written and read back.
void BM_MapJson(benchmark::State& state) {
    BoardBenchScene& scene = UseBoard(static_cast<int>(state.range(0)));
    if (ReportBrokenScene(state, scene)) return;
    const size_t tileCount = PlacementCount(scene.registry->GetHexTilePosDict());
    size_t bytes = 0;
    size_t tilesRead = 0;
    for (auto _ : state) {
        const std::string json = scene.registry->MapDataToJsonString();
        const HexMapManager::TilePositions back = HexMapManager::JsonStringToMapData(json);
        bytes += json.size();
        tilesRead += PlacementCount(back);
        benchmark::DoNotOptimize(back);
    }
    if (tilesRead != tileCount * static_cast<size_t>(state.iterations()))
        state.SkipWithError("the map did not read back whole");
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["json_bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// One boat's frame on a board of N tiles: its forward box cast among every tile's waypoints,
// then its steering or turn. Only the cells under the cast are read, so N should not matter.
void BM_BoatStep(benchmark::State& state) {
    BoardBenchScene& scene = UseBoard(static_cast<int>(state.range(0)));
    if (ReportBrokenScene(state, scene)) return;
    HexTile* river = nullptr;
    Engine::Transform* tiles = scene.spawner->generatedHextileParent.Get();
    for (int i = 0; i < tiles->childCount() && !river; ++i)
        if (tiles->GetChild(i)->gameObject()->GetComponent<RiverWay>()) river = tiles->GetChild(i)->gameObject()->GetComponent<HexTile>();
    const Engine::GameObject* boatTemplate = scene.registry->boatPrefab.Get();
    if (!river || !boatTemplate) {
        state.SkipWithError("no river tile or no boat template");
        return;
    }
    Engine::GameObject* made = Engine::Instantiate(boatTemplate);
    Boat* boat = made->GetComponent<Boat>();
    boat->Init(river);
    for (auto _ : state) boat->Update();
    Engine::Object::DestroyImmediate(made);
}

// The board of N tiles brought back from the player record, as Start does: the old board
// destroyed, every stored tile and slot made again. No GL: the cost is ours alone. Reports the
// peak resident memory of the restores with the board's colliders filed as the first query
// files them (untimed), counted from what the set-up holds live: the memory the set-up freed is
// handed back first, so its transients do not count. Run it alone to read one board size's peak.
void BM_RestoreBoard(benchmark::State& state) {
    BoardBenchScene& scene = UseBoard(static_cast<int>(state.range(0)));
    if (ReportBrokenScene(state, scene)) return;
    PlayerData record;
    BoardStore::WriteInto(record, scene.spawner->generatedIndicatorParent.Get());
    const BoardStore::Parents parents{scene.spawner->generatedHextileParent.Get(),
                                      scene.spawner->generatedIndicatorParent.Get()};
    Engine::ColliderRegistry::Sync();
    if (!ResetPeakResident()) state.SkipWithError("the peak resident memory cannot be reset");
    for (auto _ : state) {
        BoardStore::Restore(record, parents, scene.spawner->HexIndicatorPrefab.Get(), scene.spawner->AddHexPosList);
        benchmark::DoNotOptimize(parents.tiles->childCount());
        state.PauseTiming();
        Engine::ColliderRegistry::Sync();
        state.ResumeTiming();
    }
    if (scene.errorLines > 0) state.SkipWithError(("an error was logged: " + scene.firstError).c_str());
    state.counters["tiles"] = parents.tiles->childCount();
    state.counters["slots"] = parents.indicators->childCount();
    state.counters["peak_rss_mib"] = PeakResidentMiB();
}

BENCHMARK(BM_PlaceTile)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceTileWithoutBoardString)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapJson)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoatStep)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_RestoreBoard)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace BoardBench
