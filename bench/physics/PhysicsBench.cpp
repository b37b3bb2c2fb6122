#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/HexBoard.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

// The order the board's colliders are filed in: row by row, or shuffled as on a board a
// player grew tile by tile, where neighbours were placed at unrelated times.
enum class Filing { InRows, AsGrown };

// Tile centres of the board in use; the board is built once per size and filing, since the
// framework runs each benchmark body several times.
const std::vector<glm::vec3>& UseBoard(int tileCount, Filing filing = Filing::InRows) {
    static std::pair<int, Filing> built{-1, Filing::InRows};
    static std::vector<glm::vec3> centres;
    if (built != std::pair{tileCount, filing}) {
        World::Reset();
        const std::vector<GameObject*> tiles = PhysicsTest::BuildHexBoard(tileCount);
        centres.clear();
        for (GameObject* tile : tiles)
            centres.push_back(tile->transform()->position());
        if (filing == Filing::AsGrown) { // the same places, moved before the first query files any
            std::vector<glm::vec3> places = centres;
            std::shuffle(places.begin(), places.end(), std::mt19937(3));
            for (size_t i = 0; i < tiles.size(); ++i)
                tiles[i]->transform()->SetLocalPosition(places[i]);
        }
        built = {tileCount, filing};
        Physics::OverlapSphere(glm::vec3(0.0f), 0.0f); // the first query files every tile
    }
    return centres;
}

// Query spots spread over the whole board, the same for every size.
std::vector<glm::vec3> QueryTargets(const std::vector<glm::vec3>& centres) {
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, centres.size() - 1);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    std::vector<glm::vec3> targets(1024);
    for (glm::vec3& target : targets)
        target = centres[pick(random)] + glm::vec3(jitter(random), 0.0f, jitter(random));
    return targets;
}

// A tile and its neighbours: the query a tile makes to find the tiles around it.
void BM_OverlapSphere(benchmark::State& state) {
    const auto targets = QueryTargets(UseBoard(static_cast<int>(state.range(0))));
    size_t next = 0;
    size_t found = 0;
    for (auto _ : state) {
        const auto colliders = Physics::OverlapSphere(targets[next++ & 1023], 1.0f);
        found += colliders.size();
        benchmark::DoNotOptimize(colliders.data());
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

// The same query into a vector kept by the caller, as the board's side checks make it: no
// allocation once warm.
void OverlapSphereInto(benchmark::State& state, Filing filing) {
    const auto targets = QueryTargets(UseBoard(static_cast<int>(state.range(0)), filing));
    std::vector<Collider*> colliders;
    size_t next = 0;
    size_t found = 0;
    for (auto _ : state) {
        Physics::OverlapSphere(targets[next++ & 1023], 1.0f, colliders);
        found += colliders.size();
        benchmark::DoNotOptimize(colliders.data());
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_OverlapSphereInto(benchmark::State& state) {
    OverlapSphereInto(state, Filing::InRows);
}

// The same queries on a board grown tile by tile.
void BM_OverlapSphereIntoGrown(benchmark::State& state) {
    OverlapSphereInto(state, Filing::AsGrown);
}

// A slanted pointer ray from a camera above the board down to a tile.
void BM_Raycast(benchmark::State& state) {
    const auto targets = QueryTargets(UseBoard(static_cast<int>(state.range(0))));
    const glm::vec3 fromCamera(2.0f, 9.0f, -5.0f);
    size_t next = 0;
    size_t hits = 0;
    for (auto _ : state) {
        const glm::vec3& target = targets[next++ & 1023];
        RaycastHit hit;
        hits += Physics::Raycast(Ray{target + fromCamera, glm::normalize(-fromCamera)}, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

// Up to the colliders of a 10,000-tile board with its river and railway waypoints.
BENCHMARK(BM_OverlapSphere)->Arg(100)->Arg(10000)->Arg(100000)->Arg(130000);
BENCHMARK(BM_OverlapSphereInto)->Arg(100)->Arg(10000)->Arg(100000)->Arg(130000);
BENCHMARK(BM_OverlapSphereIntoGrown)->Arg(100)->Arg(10000)->Arg(100000)->Arg(130000);
BENCHMARK(BM_Raycast)->Arg(100)->Arg(10000)->Arg(100000)->Arg(130000);

} // namespace
