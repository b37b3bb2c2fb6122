/*
 * Sets up a board scene for mission tests and records what the mission controller announces. The
 * configuration and the listeners are put in place before the board, and the controller is fetched
 * once the board exists. Tests then raise placement events through the small helpers and compare
 * the controller's fields and the recorded announcements.
 */
#pragma once
#include "engine/ui/Sprite.h"
#include "src/Scripts/Controller/MissionController.h"
#include "src/Scripts/EventArgs/InGameMissionArgs.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "tests/game/board/BoardTestSupport.h"

#include <string>
#include <vector>

namespace MissionTest {

using BoardTest::Bind;
using BoardTest::EventManager;

// The missions announced, in order, with the event that carried each.
struct MissionLog {
    // Entry i here and entry i of the targets belong to the same announcement.
    std::vector<std::string> events;
    std::vector<int> targets;
    void OnScore(const InGameMissionArgs& args) { Record(ProjectConst::OnScoreMissionSetTrigger, args); }
    void OnBase(const InGameMissionArgs& args) { Record(ProjectConst::OnBaseTileMissionSetTrigger, args); }
    // Each handler passes the name of the event it is bound to, so an announcement whose own name
    // differs fails here. It is still recorded, since EXPECT does not stop the test.
    void Record(std::string_view eventName, const InGameMissionArgs& args) {
        EXPECT_EQ(args.missionConst, eventName);
        events.emplace_back(eventName);
        targets.push_back(args.targetValue);
    }
};

// The board prefab (with its mission controller) over a new player's record, and the game
// configuration with the shipped item table.
class MissionFixture : public BoardTest::BoardSceneFixture {
protected:
    void BeforeBoard() override {
        Engine::RegisterSpriteLoaders(32);
        config = Engine::GameObject::Create("LogicalManager")->AddComponent<GameConfigManager>();
        // The item table is assigned before Init runs, so Init finds it set.
        config->ItemIDConfig = Engine::AssetDatabase::Load<ItemIDConfigSo>("config/ItemIDConfig");
        config->Init();
        events->AddListener(ProjectConst::OnScoreMissionSetTrigger, Bind<&MissionLog::OnScore>(&missions));
        events->AddListener(ProjectConst::OnBaseTileMissionSetTrigger, Bind<&MissionLog::OnBase>(&missions));
        events->AddListener(ProjectConst::OnUI_TileSpawnListNumChange,
                            Bind<&BoardTest::EventLog::OnInt>(&stackChanges));
        events->AddListener(ProjectConst::OnBoosterNumChange,
                            Bind<&BoardTest::EventLog::OnPlain>(&boosterChanges));
    }
    void SetUp() override {
        BoardSceneFixture::SetUp();
        missionController = MissionController::Instance();
        ASSERT_TRUE(missionController);
        stackChanges.ints.clear(); // the start-up read
    }

    void Connect(int sides) {
        events->EventTrigger<int>(ProjectConst::OnUI_TilePlacePanelClickWithConnectionNum, sides);
    }
    // The payload is 0, yet one call raises the controller's progress by one: it counts events,
    // not the number sent.
    void PlaceBaseTile() { events->EventTrigger<int>(ProjectConst::OnBaseTileNumChange, 0); }

    GameConfigManager* config = nullptr;
    MissionController* missionController = nullptr;
    MissionLog missions;
    BoardTest::EventLog stackChanges;
    BoardTest::EventLog boosterChanges;
};

} // namespace MissionTest
