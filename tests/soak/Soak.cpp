// A long run of random player actions over the whole game, with the game's invariants checked
// after every action and the resident memory sampled; or, with --kills, the same play killed
// at random instants (SIGKILL), each restart checked against what the player had.
//
//   hexvale_soak [--actions N] [--seed S] [--data-dir DIR] [--max-growth-mib M]
//   hexvale_soak --kills K [--seed S] [--data-dir DIR]
//
// HEXVALE_SOAK_TRACE=1 prints one line per action of the plain soak: what it pressed, the
// stack, stars and tiles after it, and the panels shown.
//
// Exit status 0 when every check held, 1 when one failed (each failure is printed with its
// action number and the seed); for --kills, when a restart did not load or lost something.
#include "SoakGame.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/storage/AtomicFile.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/HexTile.h"
#include "src/Scripts/PlayerData.h"
#include "src/Scripts/Manager/HexMapStrings.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <glm/geometric.hpp>
#include <map>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Soak {
namespace {

using CorvoStudio::Frame::_02_Manager::EventManager;

// ---------------------------------------------------------------------------------------------
// What the player has, as a restart must find it again.

std::string Holdings(const PlayerData& record) {
    // An empty board reads the same whether its string is absent or "{}".
    std::string map = record.MapData.HexTilePosDict.value_or("");
    if (map == "{}") map.clear();
    return "stack " + std::to_string(record.currentTileNum) + ", stars " + std::to_string(record.starNum) + ", boosters " +
           std::to_string(record.TilePack) + "/" + std::to_string(record.removerNum) + "/" +
           std::to_string(record.refreshNum) + "/" + std::to_string(record.undoNum) + ", daily " +
           std::to_string(record.dailyRewardsRedeemTimes) + " " + record.lastDailyRedeemDate + ", guides " +
           std::to_string(record.startGuideFinish) + std::to_string(record.boosterGuideFinish) +
           std::to_string(record.gameConnectionScoreGuideFinish) + ", map " + map;
}

size_t ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

// ---------------------------------------------------------------------------------------------
// The invariants.

struct Failure {
    long action;
    std::string what;
};

class Checker {
public:
    std::vector<Failure> failures;

    // Starts from the game as it is (after a boot or a restart).
    // Before play, the board is the record's.
    void Reset() {
        const PlayerData* record = Game::Record();
        stack_ = record ? record->currentTileNum : 0;
        stars_ = record ? record->starNum : 0;
        tiles_.clear();
        if (record && record->MapData.HexTilePosDict) {
            HexMapStrings::Problems problems;
            for (const auto& [id, placements] : HexMapStrings::MapFromJson(*record->MapData.HexTilePosDict, problems))
                for (const std::string& placement : placements)
                    tiles_.push_back(*HexMapStrings::ParsePlacement(placement, false));
        }
        total_ = stack_ + static_cast<int>(tiles_.size());
        events_.clear();
    }
    void Listen() {
        EventManager::SetTraceHook([this](std::string_view name, const Engine::Json& payload) {
            events_.emplace_back(std::string(name), payload);
        });
    }
    void StopListening() { EventManager::SetTraceHook({}); }

    // After each action. pressed: what the action pressed ("" for none).
    void Check(long action, const std::string& pressed) {
        PlayerData* record = Game::Record();
        if (!record) return Fail(action, "no player record");
        const std::vector<HexTile*> tiles = Game::PlacedTiles();
        const std::vector<glm::vec3> now = Positions(tiles);

        int announced = 0, paid = 0, placements = 0, earned = -1;
        bool undone = false, gaveUp = false;
        for (const auto& [name, payload] : events_) {
            if (name == "OnUI_TileSpawnListNumChange" && payload.is_number_integer()) {
                const int change = payload.get<int>();
                announced += change;
                if (change > 0) paid += change;
            }
            if (name == "OnUI_TilePlacePanelClick") ++placements;
            if (name == "OnUI_TilePlacePanelClickWithConnectionNum" && payload.is_number_integer()) earned = payload.get<int>();
            if (name == "OnBtnUndoInteractiveFalse") undone = true;
            if (name == "OnGameOverGiveUpbtnClick") gaveUp = true;
        }
        events_.clear();

        // Counts never go below zero.
        for (const auto& [count, name] : {std::pair{record->currentTileNum, "stack"}, {record->starNum, "stars"},
                                          {record->TilePack, "tile packs"}, {record->removerNum, "eliminates"},
                                          {record->refreshNum, "refreshes"}, {record->undoNum, "undos"}})
            if (count < 0) Fail(action, std::string(name) + " below zero: " + std::to_string(count));

        // Every change of the stack is announced to the counter.
        if (!gaveUp && record->currentTileNum - stack_ != announced)
            Fail(action, "the stack went from " + std::to_string(stack_) + " to " + std::to_string(record->currentTileNum) +
                             " but the counter was told " + std::to_string(announced));

        // Stack plus placed tiles is what was dealt and paid: a placement or an undo moves a tile
        // between the two, a payment adds, an eliminated tile is gone. The start screen shows no
        // board (Back clears it, Start restores it): the count waits for play to come back.
        const bool inPlay = Game::InPlay();
        const int total = record->currentTileNum + static_cast<int>(tiles.size());
        if (gaveUp) {
            // Giving up clears the board and its stars, wherever the game-over panel stood.
            if (!tiles.empty()) Fail(action, "giving up left " + std::to_string(tiles.size()) + " tiles");
            stars_ = 0;
            tiles_.clear();
            total_ = record->currentTileNum;
        } else if (!inPlay) {
            total_ += paid - (undone ? 1 : 0);
        } else {
            const int undoRefund = undone ? 1 : 0;
            // The eliminate's confirm takes the picked tile off the board for good.
            const bool eliminate = pressed == "UI_BoosterPanel/ConfirmBtn" || pressed == "UI_BoosterPanel/btnDealEliminate";
            const int eliminated = eliminate && now.size() < tiles_.size() ? 1 : 0;
            const int expected = total_ + paid - undoRefund - eliminated;
            if (total != expected)
                Fail(action, "stack + placed = " + std::to_string(total) + ", expected " + std::to_string(expected) +
                                 " (before " + std::to_string(total_) + ", paid " + std::to_string(paid) + ")");
        }

        // Each confirmation earns one star per side of the new tile that meets a neighbour's
        // side of the same terrain, counted here from the board itself.
        if (placements > 0)
            for (HexTile* tile : tiles)
                if (!Contains(tiles_, tile->transform()->position())) {
                    const int sides = ConnectedSides(*tile, tiles);
                    if (earned >= 0 && sides != earned)
                        Fail(action, "a placement earned " + std::to_string(earned) + " stars for " + std::to_string(sides) +
                                         " connected sides: " + Describe(*tile, tiles));
                    stars_ += sides;
                }
        if (record->starNum != stars_)
            Fail(action, "stars " + std::to_string(record->starNum) + ", connections counted " + std::to_string(stars_));

        // Every free slot touches a placed tile (or is the first slot of an empty board).
        for (const glm::vec3& slot : Game::FreeSlots()) {
            bool touches = tiles.empty() && glm::length(slot) < 0.01f;
            for (HexTile* tile : tiles) {
                const float distance = glm::length(tile->transform()->position() - slot);
                touches = touches || (distance > 0.9f && distance < 1.1f);
            }
            if (!touches)
                Fail(action, "a free slot at " + std::to_string(slot.x) + "," + std::to_string(slot.z) + " touches no tile");
        }

        // What is saved (the record with its journal) is what the game holds.
        const std::optional<PlayerData> saved = CorvoStudio::Frame::_03_System::SaveManager::ReadFromDisk<PlayerData>(Game::RecordFile());
        if (!saved) {
            Fail(action, "the saved record does not read");
        } else if (Holdings(*saved) != Holdings(*record)) {
            Fail(action, "saved: " + Holdings(*saved) + "\n        in memory: " + Holdings(*record));
        }

        // No pop-up stays open behind the start screen.
        for (const std::string& panel : Game::PopUpsBehindTheStartScreen())
            Fail(action, panel + " is open behind the start screen");

        stack_ = record->currentTileNum;
        if (inPlay && !gaveUp) {
            total_ = total;
            tiles_ = now;
        }
    }

private:
    void Fail(long action, std::string what) {
        std::fprintf(stderr, "soak: action %ld: %s\n", action, what.c_str());
        failures.push_back({action, std::move(what)});
    }
    static std::vector<glm::vec3> Positions(const std::vector<HexTile*>& tiles = Game::PlacedTiles()) {
        std::vector<glm::vec3> positions;
        for (HexTile* tile : tiles) positions.push_back(tile->transform()->position());
        return positions;
    }
    static bool Contains(const std::vector<glm::vec3>& positions, const glm::vec3& p) {
        for (const glm::vec3& q : positions)
            if (glm::length(p - q) < 0.01f) return true;
        return false;
    }
    // The tile's sides and what faces each, for a failure's report.
    static std::string Describe(const HexTile& tile, const std::vector<HexTile*>& tiles) {
        std::string out = "tile at " + std::to_string(tile.transform()->position().x) + "," +
                          std::to_string(tile.transform()->position().z) + " turned " +
                          std::to_string(tile.transform()->eulerAngles().y) + ":";
        for (const TileSideEntry& side : tile.tileDataBag) {
            if (!side.side) continue;
            const glm::vec3 at = side.side->transform()->position();
            out += " [" + side.side->name() + " " + std::to_string(static_cast<int>(side.data.sideType)) + " conn " +
                   std::to_string(side.data.isConnected);
            for (const HexTile* other : tiles)
                for (const TileSideEntry& candidate : other->tileDataBag)
                    if (other != &tile && candidate.side && glm::length(candidate.side->transform()->position() - at) < 0.3f)
                        out += " faces " + std::to_string(static_cast<int>(candidate.data.sideType));
            out += "]";
        }
        return out;
    }
    // Sides of the tile whose neighbour's facing side has the same terrain.
    static int ConnectedSides(const HexTile& tile, const std::vector<HexTile*>& tiles) {
        int connected = 0;
        for (const TileSideEntry& side : tile.tileDataBag) {
            if (!side.side) continue;
            const glm::vec3 at = side.side->transform()->position();
            for (const HexTile* other : tiles) {
                if (other == &tile || glm::length(other->transform()->position() - tile.transform()->position()) > 1.1f)
                    continue;
                const TileSideEntry* facing = nullptr;
                float nearest = 0.3f;
                for (const TileSideEntry& candidate : other->tileDataBag)
                    if (candidate.side) {
                        const float distance = glm::length(candidate.side->transform()->position() - at);
                        if (distance < nearest) nearest = distance, facing = &candidate;
                    }
                if (facing && facing->data.sideType == side.data.sideType) ++connected;
            }
        }
        return connected;
    }

    int stack_ = 0, stars_ = 0, total_ = 0;
    std::vector<glm::vec3> tiles_;
    std::vector<std::pair<std::string, Engine::Json>> events_;
};

// ---------------------------------------------------------------------------------------------
// The random player.

// Codes a player might type into the settings panel's field.
const char* const kCodes[] = {"7315", "1234", "", "code", "7315 ", "\xe4\xbd\xa0\xe5\xa5\xbd"};

class Player {
public:
    explicit Player(uint32_t seed) : chance_(seed) {}

    // Does one action and lets the game run on for a while; returns its kind and what it
    // pressed. chosen hears the kind before the action begins.
    std::pair<std::string, std::string> Act(const std::function<void(const std::string&)>& chosen = {}) {
        chosen_ = chosen;
        const std::vector<Target> targets = Game::Pressable();
        idleActions_ = targets.empty() ? idleActions_ + 1 : 0;
        std::vector<const Target*> buttons, slots, tiles;
        for (const Target& target : targets)
            (target.kind == "slot" ? slots : target.kind == "tile" ? tiles : buttons).push_back(&target);
        // What a player might do now, with how often: the first fitting roll wins.
        enum Choice { kType, kSlot, kSwipe, kTile, kBackKey, kDate, kPan, kButton, kWait };
        std::vector<std::pair<int, Choice>> options;
        if (Game::FieldFocused()) options.push_back({30, kType});
        if (!slots.empty()) options.push_back({Game::InPlay() ? 60 : 5, kSlot});
        if (Game::TileOnOffer()) options.push_back({15, kSwipe});
        if (!tiles.empty()) options.push_back({5, kTile});
        options.push_back({3, kBackKey});
        options.push_back({3, kDate});
        options.push_back({2, kPan});
        if (!buttons.empty()) options.push_back({45, kButton});
        if (buttons.empty() && slots.empty()) options.push_back({20, kWait});
        int total = 0;
        for (const auto& option : options) total += option.first;
        int roll = Roll(0, total - 1);
        Choice choice = kWait;
        for (const auto& [weight, option] : options) {
            if (roll < weight) {
                choice = option;
                break;
            }
            roll -= weight;
        }
        std::pair<std::string, std::string> done;
        switch (choice) {
        case kType:
            Chosen("type");
            Game::Type(kCodes[Roll(0, static_cast<int>(std::size(kCodes)) - 1)]);
            done = {"type", "type"};
            break;
        case kSlot: done = Press(*slots[Roll(0, static_cast<int>(slots.size()) - 1)]); break;
        case kSwipe: {
            const float y = static_cast<float>(Roll(300, 500));
            const float dx = Roll(0, 1) ? 200.0f : -200.0f;
            Chosen("swipe");
            Game::Drag({270.0f - dx / 2, y}, {270.0f + dx / 2, y}, 0.15f);
            done = {"swipe", "swipe"};
            break;
        }
        case kTile: done = Press(*tiles[Roll(0, static_cast<int>(tiles.size()) - 1)]); break;
        case kBackKey:
            Chosen("back-key");
            Game::PressBackKey();
            done = {"back-key", "back-key"};
            break;
        case kDate: {
            const int days = Roll(-3, 3);
            Chosen(days < 0 ? "date-back" : "date-forward");
            Engine::Clock::SetNow(Engine::Clock::Now().AddDays(days == 0 ? 1 : days));
            done = {days < 0 ? "date-back" : "date-forward", "date"};
            break;
        }
        case kPan: {
            const float y = static_cast<float>(Roll(300, 700));
            Chosen("pan");
            Game::Drag({static_cast<float>(Roll(50, 490)), y}, {static_cast<float>(Roll(50, 490)), y + Roll(-200, 200)}, 0.3f);
            done = {"pan", "pan"};
            break;
        }
        case kButton: done = Press(PickButton(buttons)); break;
        case kWait:
            Chosen("wait");
            Game::Seconds(1.0f);
            done = {"wait", "wait"};
            break;
        }
        // Most actions come quickly one after another, in the middle of what the last one set
        // moving; some wait for it to end.
        const int pause = Roll(0, 99);
        Game::Seconds(pause < 60 ? Uniform(0.05f, 0.5f) : pause < 92 ? Uniform(0.5f, 1.6f) : Uniform(1.6f, 5.0f));
        return done;
    }

    // Actions in a row that found nothing a finger could press.
    int IdleActions() const { return idleActions_; }
    void ForgetIdle() { idleActions_ = 0; }

private:
    int idleActions_ = 0;
    // Buttons that move play on come up more often than the ones that only look around, so
    // that stacks run out, missions complete and boosters are spent.
    static int Weight(const std::string& name) {
        static const std::pair<const char*, int> kWeights[] = {
            {"UI_TilePlacePanel/", 12}, {"UI_StartPanel/StartGameBtn", 10}, {"UI_BoosterPanel", 6},
            {"UI_GameOverPanel", 8},    {"UI_VedioRewardPanel", 4},         {"AdVideoOverlay/CloseBtn", 6},
            {"UI_StartPanel/BackBtn", 1}, {"Guide", 6},                     {"UI_SettingPanel/Knob", 1},
            {"WheelBtn", 1},              {"InfoBtn", 1},                   {"CloseBtn", 4}};
        for (const auto& [prefix, weight] : kWeights)
            if (name.find(prefix) != std::string::npos) return weight;
        return 2;
    }
    const Target& PickButton(const std::vector<const Target*>& buttons) {
        int total = 0;
        for (const Target* button : buttons) total += Weight(button->name);
        int roll = Roll(0, total - 1);
        for (const Target* button : buttons) {
            if (roll < Weight(button->name)) return *button;
            roll -= Weight(button->name);
        }
        return *buttons.back();
    }
    std::pair<std::string, std::string> Press(const Target& target) {
        std::string kind = target.kind == "button" || target.kind == "field" ? target.name : target.kind;
        Chosen(kind);
        Game::Tap(target.pixel);
        return {std::move(kind), target.name};
    }
    void Chosen(const std::string& kind) {
        if (chosen_) chosen_(kind);
    }
    int Roll(int low, int high) { return std::uniform_int_distribution<int>(low, high)(chance_); }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(chance_); }
    std::mt19937 chance_;
    std::function<void(const std::string&)> chosen_;
};

// ---------------------------------------------------------------------------------------------
// The plain soak.

// Actions in a row with nothing to press that make a soft-lock: about a minute of play, as most
// of them wait a second.
constexpr int kSoftLockActions = 60;

struct Options {
    long actions = 3000;
    uint32_t seed = 1;
    int kills = 0;
    std::filesystem::path dataDir;
    double maxGrowthMiB = 64.0;
};

int RunSoak(const Options& options) {
    std::filesystem::remove_all(options.dataDir);
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    Game game;
    game.Boot(options.dataDir, options.seed);
    Checker checker;
    checker.Reset();
    checker.Listen();
    Player player(options.seed);
    std::map<std::string, long> kinds;
    std::vector<std::pair<long, size_t>> memory{{0, ResidentKiB()}};
    const long every = std::max(1L, options.actions / 20);
    long softLocks = 0;
    const auto started = std::chrono::steady_clock::now();
    // One line per action: what it pressed and what the game then held.
    const bool trace = std::getenv("HEXVALE_SOAK_TRACE") != nullptr;
    for (long action = 1; action <= options.actions; ++action) {
        const auto [kind, pressed] = player.Act();
        ++kinds[kind];
        checker.Check(action, pressed);
        // Nothing to press for a minute of play or more: the game is stuck. Noted, and the player
        // does what a player would, ending the app and starting it again.
        if (player.IdleActions() >= kSoftLockActions) {
            checker.failures.push_back({action, "soft-lock: nothing a finger can press since action " +
                                                    std::to_string(action - kSoftLockActions + 1)});
            std::fprintf(stderr, "soak: action %ld: %s; restarting\n", action, checker.failures.back().what.c_str());
            ++softLocks;
            checker.StopListening();
            game.Shutdown();
            game.Boot(options.dataDir, options.seed + static_cast<uint32_t>(action));
            checker.Reset();
            checker.Listen();
            player.ForgetIdle();
        }
        if (trace) {
            std::string panels;
            for (const std::string& panel : Game::ShownPanels()) panels += " " + panel;
            const PlayerData* record = Game::Record();
            std::printf("%ld %s | stack %d stars %d tiles %zu play %d |%s\n", action, kind.c_str(),
                        record ? record->currentTileNum : -1, record ? record->starNum : -1, Game::PlacedTiles().size(),
                        Game::InPlay(), panels.c_str());
        }
        if (action % every == 0) {
            memory.emplace_back(action, ResidentKiB());
            std::printf("soak: %ld actions, %.1f MiB resident, %zu failed checks\n", action,
                        static_cast<double>(memory.back().second) / 1024.0, checker.failures.size());
            std::fflush(stdout);
        }
        if (checker.failures.size() > 200) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    checker.StopListening();
    game.Shutdown();

    std::printf("soak: seed %u, %ld actions in %.0f s\n", options.seed, options.actions, seconds);
    std::printf("actions per kind:\n");
    for (const auto& [kind, count] : kinds) std::printf("  %-48s %ld\n", kind.c_str(), count);
    std::printf("resident memory (action: MiB):");
    for (const auto& [action, kib] : memory) std::printf(" %ld:%.1f", action, static_cast<double>(kib) / 1024.0);
    std::printf("\n");
    // Flat after warm-up: from a fifth of the run to its end.
    const size_t warm = memory[std::min(memory.size() - 1, memory.size() / 5)].second;
    const double growth = (static_cast<double>(memory.back().second) - static_cast<double>(warm)) / 1024.0;
    std::printf("growth after warm-up: %.1f MiB (at most %.0f)\n", growth, options.maxGrowthMiB);
    int status = checker.failures.empty() ? 0 : 1;
    if (growth > options.maxGrowthMiB) {
        std::fprintf(stderr, "soak: resident memory grew %.1f MiB after warm-up\n", growth);
        status = 1;
    }
    std::printf("soft-locks (each followed by a restart): %ld\nfailed checks: %zu\n", softLocks, checker.failures.size());
    return status;
}

// ---------------------------------------------------------------------------------------------
// Kills. A parent that never boots the game forks a child per round; the child boots from the
// data folder the last one was killed in (a restart), checks what it finds, then plays until
// it is killed. What the player holds after each completed action, and at the start of every
// file write of the action under way, goes to memory the parent shares, for the next restart.

constexpr size_t kHoldingsBytes = 16 << 10;
constexpr int kWriteSnapshots = 8;

struct Shared {
    std::atomic<int> completed{0};      // actions this round's child completed
    std::atomic<int> current{0};        // which of the two slots holds the last completed state
    char afterCompleted[2][kHoldingsBytes];
    std::atomic<int> writes{0};         // snapshots taken at file writes of the action under way
    char atWrite[kWriteSnapshots][kHoldingsBytes];
    char kind[64];                      // the action under way
    std::atomic<int> inAction{0};
    std::atomic<int> booted{0};
    // The child's own kill at a chosen step of the file writes of an action whose kind holds
    // killKind: -1 none. Steps count from each such action's start.
    int killAtWrite = -1;
    char killKind[64];
    std::atomic<int> writeSteps{0};
    // What the restart found.
    std::atomic<int> restarts{0};
    std::atomic<int> lost{0};
    std::atomic<int> unreadable{0};
    std::atomic<int> invariantFailures{0};
    char firstProblem[4096];
};

Shared* shared = nullptr;

void Copy(char* into, const std::string& text) {
    const size_t length = std::min(text.size(), kHoldingsBytes - 1);
    std::memcpy(into, text.data(), length);
    into[length] = '\0';
}

void NoteProblem(const std::string& problem) {
    std::fprintf(stderr, "kill: %s\n", problem.c_str());
    if (shared->firstProblem[0] == '\0') std::snprintf(shared->firstProblem, sizeof shared->firstProblem, "%s", problem.c_str());
}

bool AtWrite(Engine::AtomicWriteStep step) {
    if (!shared->inAction) return true;
    // A record file replaced, or an entry appended to its journal: the state being written.
    const bool writesState = step == Engine::AtomicWriteStep::CreateTemp || step == Engine::AtomicWriteStep::JournalWrite;
    if (writesState) {
        if (const PlayerData* record = Game::Record()) {
            const int index = std::min(shared->writes.load(), kWriteSnapshots - 1);
            Copy(shared->atWrite[index], Holdings(*record));
            if (shared->writes < kWriteSnapshots) ++shared->writes;
        }
    }
    if (std::strstr(shared->kind, shared->killKind) && shared->writeSteps++ == shared->killAtWrite) ::raise(SIGKILL);
    return true;
}

[[noreturn]] void PlayUntilKilled(const Options& options, int round) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    int damaged = 0;
    const int sink = Engine::Log::AddSink([&damaged](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Error && message.find("damaged") != std::string_view::npos) ++damaged;
    });
    Game game;
    game.Boot(options.dataDir, options.seed + static_cast<uint32_t>(round));
    Engine::Log::RemoveSink(sink);
    const PlayerData* record = Game::Record();
    if (round > 0) {
        ++shared->restarts;
        if (!record || damaged > 0) {
            ++shared->unreadable;
            NoteProblem("round " + std::to_string(round) + ": the restart found a damaged or missing record");
        } else {
            const std::string found = Holdings(*record);
            bool known = found == shared->afterCompleted[shared->current];
            for (int i = 0; i < shared->writes && !known; ++i) known = found == shared->atWrite[i];
            if (!known) {
                ++shared->lost;
                NoteProblem("round " + std::to_string(round) + " (killed during " + shared->kind + "): the restart found\n  " +
                            found + "\nthe last completed action left\n  " + shared->afterCompleted[shared->current]);
            }
        }
    }
    Copy(shared->afterCompleted[shared->current], record ? Holdings(*record) : "");
    shared->writes = 0;
    Checker checker;
    checker.Reset();
    checker.Listen();
    Player player(options.seed * 7919u + static_cast<uint32_t>(round));
    Engine::SetAtomicWriteFaultHook(&AtWrite);
    shared->booted = 1;
    for (long action = 1;; ++action) {
        shared->writes = 0;
        shared->writeSteps = 0;
        const auto [kind, pressed] = player.Act([](const std::string& chosen) {
            std::snprintf(shared->kind, sizeof shared->kind, "%s", chosen.c_str());
            shared->inAction = 1;
        });
        shared->inAction = 0;
        const size_t failures = checker.failures.size();
        checker.Check(action, pressed);
        if (checker.failures.size() > failures) {
            shared->invariantFailures += static_cast<int>(checker.failures.size() - failures);
            NoteProblem("round " + std::to_string(round) + ", action " + std::to_string(action) + " (" + kind +
                        "): " + checker.failures.back().what);
        }
        if (const PlayerData* now = Game::Record()) {
            const int next = 1 - shared->current;
            Copy(shared->afterCompleted[next], Holdings(*now));
            shared->current = next;
        }
        ++shared->completed;
        if (action > 150) ::_exit(0); // a round that was never killed ends by itself
    }
}

int RunKills(const Options& options) {
    std::filesystem::remove_all(options.dataDir);
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return 2;
    shared = new (memory) Shared{};
    std::mt19937 chance(options.seed);
    std::map<std::string, int> killedDuring;
    int kills = 0, selfKills = 0, endedAlone = 0, childFailures = 0;
    for (int round = 0; kills < options.kills; ++round) {
        shared->completed = 0;
        shared->booted = 0;
        shared->writeSteps = 0;
        // Half the rounds die at a chosen step of the file writes of one kind of action, the
        // kinds taken in turn; the others at a random instant.
        static const char* const kWritingKinds[] = {
            "UI_TilePlacePanel/CheckBtn", "UI_BoosterPanel/",   "AdVideoOverlay/CloseBtn", "LuckyWheel_01/StartBtn",
            "UI_DailyRewardGetPanel/",    "UI_GameOverPanel/",  "UI_SettingPanel/",        "UI_StartPanel/",
            "UI_VedioRewardPanel/",       "UI_DailyRewardsPanel/"};
        const bool atWrite = round % 2 == 1;
        shared->killAtWrite = atWrite ? std::uniform_int_distribution<int>(0, 7)(chance) : -1;
        std::snprintf(shared->killKind, sizeof shared->killKind, "%s",
                      kWritingKinds[(round / 2) % std::size(kWritingKinds)]);
        const int afterActions = std::uniform_int_distribution<int>(0, 12)(chance);
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400000)(chance));
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) PlayUntilKilled(options, round);
        int status = 0;
        if (!atWrite) {
            while ((!shared->booted || shared->completed < afterActions) && ::waitpid(child, &status, WNOHANG) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++kills;
            selfKills += atWrite;
            const std::string kind = shared->inAction ? std::string(shared->kind) : "between actions";
            ++killedDuring[kind];
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++endedAlone;
        } else {
            NoteProblem("round " + std::to_string(round) + ": the child ended with status " + std::to_string(status));
            ++childFailures;
        }
    }
    // The restart after the last kill.
    shared->completed = 0;
    const pid_t last = ::fork();
    if (last == 0) {
        shared->killAtWrite = -1;
        PlayUntilKilled(options, kills + 1);
    }
    while (!shared->booted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(last, SIGKILL);
    ::waitpid(last, nullptr, 0);

    std::printf("kills: %d (%d at a chosen file-write step, %d at a random instant); rounds that ended unkilled %d\n",
                kills, selfKills, kills - selfKills, endedAlone);
    std::printf("killed during (the action under way):\n");
    for (const auto& [kind, count] : killedDuring) std::printf("  %-48s %d\n", kind.c_str(), count);
    std::printf("restarts %d: lost %d, unreadable %d; children that failed %d; invariant failures during play %d\n",
                shared->restarts.load(), shared->lost.load(), shared->unreadable.load(), childFailures,
                shared->invariantFailures.load());
    if (shared->firstProblem[0]) std::printf("first problem: %s\n", shared->firstProblem);
    // The kill run answers for the restarts: each loads and loses nothing, and no child ends
    // otherwise than killed or done. The invariants during play are the soak's; their failures
    // are counted above and fail the plain soak.
    const bool clean = shared->lost == 0 && shared->unreadable == 0 && childFailures == 0;
    ::munmap(memory, sizeof(Shared));
    return clean ? 0 : 1;
}

} // namespace
} // namespace Soak

int main(int argc, char** argv) {
    Soak::Options options;
    options.dataDir = std::filesystem::temp_directory_path() / ("hexvale-soak-" + std::to_string(::getpid()));
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--actions") options.actions = std::stol(value);
        else if (flag == "--seed") options.seed = static_cast<uint32_t>(std::stoul(value));
        else if (flag == "--kills") options.kills = std::stoi(value);
        else if (flag == "--data-dir") options.dataDir = value;
        else if (flag == "--max-growth-mib") options.maxGrowthMiB = std::stod(value);
        else {
            std::fprintf(stderr, "hexvale_soak: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    const int status = options.kills > 0 ? Soak::RunKills(options) : Soak::RunSoak(options);
    std::filesystem::remove_all(options.dataDir);
    return status;
}
