/*
 * Checks how GameRoot brings up the managers, how duplicates are treated, and which object each
 * singleton base publishes as its Instance. Recording managers write their lifecycle calls to one
 * journal, and the tests compare that journal with an exact expected sequence. Objects are staged
 * first and start up together inside Load, so components and the logicalManger link must be in
 * place before that call. Loading alone produces Init entries, while Start and Update entries need
 * frames to be run.
 */
#include "FrameworkTestSupport.h"

#include "src/CorvoStudio/Frame/01_Base/01_Singleton/LogicalManagerBase.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/ManagerBase.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Singleton.h"
#include "src/CorvoStudio/Frame/01_Base/01_Singleton/SingletonMono.h"

#include <algorithm>
#include <functional>
#include <ostream>

using CorvoStudio::Frame::GameRoot;
using CorvoStudio::Frame::_01_Base::Singleton;
using CorvoStudio::Frame::_01_Base::SingletonMono;
using CorvoStudio::Frame::_02_Manager::EventManager;
using CorvoStudio::Frame::_02_Manager::LogicalManagerBase;
using CorvoStudio::Frame::_02_Manager::ManagerBase;
using CorvoStudio::Frame::_02_Manager::MonoManager;
using FrameworkTest::FrameworkFixture;
using FrameworkTest::Journal;
using FrameworkTest::StagedScene;

namespace {

// Shared at file level because the recording managers are built by AddComponent and write here
// without being handed a journal. It outlives a single test, so the fixture has to empty it.
Journal journal;

// Writes "label.Init" and its lifecycle hooks; distinct types so each publishes its own Instance.
template <int Id> class RecordingManager : public ManagerBase<RecordingManager<Id>> {
public:
    // Id 1 gives the label "fw1" by default. A caller passes its own label when two components of
    // the same type must be told apart in the journal.
    explicit RecordingManager(std::string label = "fw" + std::to_string(Id)) : label(std::move(label)) {}
    void Init() override {
        // The base Init has to run here, since this override replaces it and publishing Instance
        // depends on it.
        ManagerBase<RecordingManager<Id>>::Init();
        journal.Write(label + ".Init");
    }
    void Start() override { journal.Write(label + ".Start"); }
    void Update() override { journal.Write(label + ".Update"); }
    std::string label;
};

template <int Id> class RecordingLogicalManager : public LogicalManagerBase<RecordingLogicalManager<Id>> {
public:
    explicit RecordingLogicalManager(std::string label = "logic" + std::to_string(Id))
        : label(std::move(label)) {}
    // Like the screen wiring: uses framework managers during its own Init().
    void Init() override {
        LogicalManagerBase<RecordingLogicalManager<Id>>::Init();
        // Both framework managers must already be published at this point. If either is absent the
        // entry becomes ".InitWithoutFramework", so an ordering mistake shows in the text as well
        // as in the position of the entry.
        const bool sawFramework = EventManager::Instance() && RecordingManager<0>::Instance();
        journal.Write(label + (sawFramework ? ".Init" : ".InitWithoutFramework"));
    }
    void Start() override { journal.Write(label + ".Start"); }
    std::string label;
};

// Needs no Init of its own: the publication case reads Instance straight after creating the
// components.
class SceneSingleton : public SingletonMono<SceneSingleton> {};

class GameRootTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // Without this, entries from an earlier test would precede the current ones and break the
        // exact comparisons.
        journal.entries.clear();
    }

    // A root with GameRoot, MonoManager, EventManager and RecordingManager<0>, and a child
    // logic object with RecordingLogicalManager<0>, so both survive scene changes.
    static Engine::Ref<Engine::GameObject> StageRoot(StagedScene& staged, const std::string& suffix) {
        Engine::GameObject* root = staged.AddRoot("GameRoot");
        // Created under the root's transform and not through AddRoot, so it travels with the root
        // when that is moved to another scene.
        Engine::GameObject* logic = Engine::GameObject::Create("LogicalManager", root->transform());
        // Set before Load because GameRoot's start-up happens inside it and needs the link by
        // then.
        root->AddComponent<GameRoot>()->logicalManger = logic;
        root->AddComponent<MonoManager>();
        root->AddComponent<EventManager>();
        root->AddComponent<RecordingManager<0>>("fw" + suffix);
        logic->AddComponent<RecordingLogicalManager<0>>("logic" + suffix);
        // Returned as a Ref so that a caller can still test it after Load has destroyed a
        // duplicate root; a raw pointer would dangle.
        return root;
    }
};

TEST_F(GameRootTest, StartUpPublishesEveryManagerAndKeepsTheRootAcrossSceneChanges) {
    StagedScene staged;
    Engine::Ref<Engine::GameObject> root = StageRoot(staged, "");
    staged.Load("Main");

    ASSERT_TRUE(root);
    EXPECT_EQ(GameRoot::Instance(), root->GetComponent<GameRoot>());
    EXPECT_EQ(MonoManager::Instance(), root->GetComponent<MonoManager>());
    EXPECT_EQ(EventManager::Instance(), root->GetComponent<EventManager>());
    // The root was staged for "Main" but ends up in the persistent scene, which is what lets it
    // outlive a later scene change.
    EXPECT_EQ(root->scene(), Engine::World::PersistentScene());
    // No frame has run yet, so the journal holds the two Init entries and no Start or Update.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"fw.Init", "logic.Init"}));
}

TEST_F(GameRootTest, ASecondRootInALaterSceneIsDestroyedBeforeAnythingOnItRuns) {
    StagedScene first;
    Engine::Ref<Engine::GameObject> firstRoot = StageRoot(first, "1");
    first.Load("Main");
    // Lets the first root get its Start and first Update done, so that after the journal is
    // cleared its later frames add only Update entries.
    RunFrames(1);
    // Raw pointers suffice here, as they serve for identity checks against Instance after the
    // second load.
    GameRoot* rootInstance = GameRoot::Instance();
    MonoManager* monoInstance = MonoManager::Instance();
    EventManager* eventInstance = EventManager::Instance();
    auto* recordingInstance = RecordingManager<0>::Instance();
    auto* logicInstance = RecordingLogicalManager<0>::Instance();
    // Everything the first root wrote while starting is dropped, so any "fw2" or "logic2" entry,
    // or a repeated Init, would stand out below.
    journal.entries.clear();

    StagedScene second;
    Engine::Ref<Engine::GameObject> secondRoot = StageRoot(second, "2");
    // Unloads "Main" as well; the first root survives because it has already left that scene.
    second.Load("Next");
    RunFrames(2);

    EXPECT_FALSE(secondRoot) << "the duplicate's object is gone at once";
    EXPECT_TRUE(firstRoot);
    EXPECT_EQ(GameRoot::Instance(), rootInstance);
    EXPECT_EQ(MonoManager::Instance(), monoInstance);
    EXPECT_EQ(EventManager::Instance(), eventInstance);
    EXPECT_EQ(RecordingManager<0>::Instance(), recordingInstance);
    EXPECT_EQ(RecordingLogicalManager<0>::Instance(), logicInstance);
    // Only the first root's manager runs; nothing of the second was initialised, started or updated.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"fw1.Update", "fw1.Update"}));
    // Counts GameRoot components among the persistent roots, to catch a duplicate that lost
    // Instance yet stayed in the scene.
    size_t roots = 0;
    for (Engine::GameObject* object : Engine::World::PersistentScene()->GetRootGameObjects())
        roots += object->GetComponent<GameRoot>() ? 1 : 0;
    EXPECT_EQ(roots, 1u);
}

// Each flag flips one ordering that start-up could accidentally depend on: objects in the scene,
// components on the root, and components on the logic object.
struct OrderCase {
    const char* name;
    bool logicObjectFirstInScene;
    bool gameRootFirstOnObject;
    bool logicComponentsReversed;
};
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class StartUpOrderTest : public GameRootTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(StartUpOrderTest, LogicalManagersInitialiseAfterEveryFrameworkManagerInComponentOrder) {
    const OrderCase& c = GetParam();
    StagedScene staged;
    Engine::GameObject* logic = nullptr;
    Engine::GameObject* root = nullptr;
    // The order of the AddRoot calls is the order in which Load moves the objects into the scene.
    // Unlike in StageRoot, the logic object is a root of its own here.
    if (c.logicObjectFirstInScene) logic = staged.AddRoot("LogicalManager");
    root = staged.AddRoot("GameRoot");
    if (!c.logicObjectFirstInScene) logic = staged.AddRoot("LogicalManager");

    // Captures by reference, so it must be called after both pointers are assigned; the two call
    // sites come after that point.
    auto addRoot = [&] { root->AddComponent<GameRoot>()->logicalManger = logic; };
    if (c.gameRootFirstOnObject) addRoot();
    // Id 1 is added before Id 0 on purpose: the expected "fw1.Init", "fw0.Init" then shows
    // component order and not order by number.
    root->AddComponent<RecordingManager<1>>();
    root->AddComponent<EventManager>();
    root->AddComponent<RecordingManager<0>>();
    if (!c.gameRootFirstOnObject) addRoot();
    if (c.logicComponentsReversed) {
        logic->AddComponent<RecordingLogicalManager<1>>();
        logic->AddComponent<RecordingLogicalManager<0>>();
    } else {
        logic->AddComponent<RecordingLogicalManager<0>>();
        logic->AddComponent<RecordingLogicalManager<1>>();
    }
    staged.Load("Main");

    // Only logicComponentsReversed changes the expected sequence. The other two flags must have no
    // effect: even with the logic object first in the scene, "logic0.Init" follows both framework
    // entries.
    const std::vector<std::string> expected =
        c.logicComponentsReversed
            ? std::vector<std::string>{"fw1.Init", "fw0.Init", "logic1.Init", "logic0.Init"}
            : std::vector<std::string>{"fw1.Init", "fw0.Init", "logic0.Init", "logic1.Init"};
    EXPECT_EQ(journal.entries, expected);
}

INSTANTIATE_TEST_SUITE_P(ComponentOrders, StartUpOrderTest,
                         ::testing::Values(OrderCase{"RootObjectFirst_GameRootFirst", false, true, false},
                                           OrderCase{"RootObjectFirst_GameRootLast", false, false, false},
                                           OrderCase{"LogicObjectFirst_GameRootFirst", true, true, false},
                                           OrderCase{"LogicObjectFirst_GameRootLast_LogicReversed", true,
                                                     false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Publication: two components of one type on a live object; which one is Instance afterwards.
struct PublicationCase {
    const char* name;
    // Creates two components and publishes them as their base does; returns {first, second, Instance}.
    std::function<std::vector<Engine::Component*>(Engine::GameObject*)> makeTwo;
    // Selects which of the first two returned components must equal the third, the published
    // Instance.
    bool firstWins;
};
void PrintTo(const PublicationCase& c, std::ostream* os) {
    *os << c.name;
}

class PublicationTest : public GameRootTest, public ::testing::WithParamInterface<PublicationCase> {};

// Compares result[2] with result[0] or result[1]. For the manager bases the pair is listed in the
// order Init was called, for the scene singleton in the order of creation.
TEST_P(PublicationTest, LastInitWinsForManagersFirstCreationWinsForSceneSingletons) {
    // No scene with a GameRoot is loaded, so the manager cases call Init themselves and control
    // its order.
    Engine::GameObject* object = Engine::GameObject::Create("Holder");
    const std::vector<Engine::Component*> result = GetParam().makeTwo(object);
    Engine::Component* expected = GetParam().firstWins ? result[0] : result[1];
    EXPECT_EQ(result[2], expected);
    // A Ref reads as false once its object is destroyed, so this shows that losing the publication
    // did not destroy either component.
    EXPECT_TRUE(Engine::Ref<Engine::Component>(result[0]) && Engine::Ref<Engine::Component>(result[1]))
        << "the unpublished one stays alive";
}

INSTANTIATE_TEST_SUITE_P(
    Bases, PublicationTest,
    ::testing::Values(PublicationCase{"ManagerBase",
                                      [](Engine::GameObject* object) -> std::vector<Engine::Component*> {
                                          auto* a = object->AddComponent<RecordingManager<2>>();
                                          auto* b = object->AddComponent<RecordingManager<2>>();
                                          a->Init();
                                          b->Init();
                                          return {a, b, RecordingManager<2>::Instance()};
                                      },
                                      false},
                      PublicationCase{"ManagerBaseInitAgain",
                                      [](Engine::GameObject* object) -> std::vector<Engine::Component*> {
                                          auto* a = object->AddComponent<RecordingManager<2>>();
                                          auto* b = object->AddComponent<RecordingManager<2>>();
                                          // Reverses Init against creation: a is created first but
                                          // initialised last. The result is returned as {b, a}, so
                                          // the expected winner result[1] is a, which rules out
                                          // "last created wins".
                                          b->Init();
                                          a->Init();
                                          return {b, a, RecordingManager<2>::Instance()};
                                      },
                                      false},
                      PublicationCase{"LogicalManagerBase",
                                      [](Engine::GameObject* object) -> std::vector<Engine::Component*> {
                                          auto* a = object->AddComponent<RecordingLogicalManager<2>>();
                                          auto* b = object->AddComponent<RecordingLogicalManager<2>>();
                                          a->Init();
                                          b->Init();
                                          return {a, b, RecordingLogicalManager<2>::Instance()};
                                      },
                                      false},
                      PublicationCase{"SingletonMono",
                                      [](Engine::GameObject* object) -> std::vector<Engine::Component*> {
                                          // No Init calls here: creation alone publishes a, and
                                          // creating b afterwards leaves Instance on a.
                                          auto* a = object->AddComponent<SceneSingleton>();
                                          auto* b = object->AddComponent<SceneSingleton>();
                                          return {a, b, SceneSingleton::Instance()};
                                      },
                                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameRootTest, ManagersAreEmptyBeforeStartUpAndADestroyedOneReadsAsEmpty) {
    EXPECT_EQ(MonoManager::Instance(), nullptr);
    FrameworkTest::LoadFrameworkScene();
    MonoManager* mono = MonoManager::Instance();
    ASSERT_NE(mono, nullptr);
    // Destroys just the component while its object stays, so the empty Instance below comes from
    // the manager itself being gone.
    Engine::Object::DestroyImmediate(mono);
    EXPECT_EQ(MonoManager::Instance(), nullptr) << "a published manager is a weak handle, never dangling";
}

TEST_F(GameRootTest, ARootWithoutLogicObjectStillInitialisesTheFrameworkAndSaysWhy) {
    // The capture must start before Load, because the error is logged during start-up.
    Engine::ScopedLogCapture log;
    StagedScene staged;
    Engine::GameObject* root = staged.AddRoot("GameRoot");
    // logicalManger is left unset on purpose; the framework manager must still get its Init, and
    // the problem is reported as an error.
    root->AddComponent<GameRoot>();
    root->AddComponent<RecordingManager<0>>("fw");
    staged.Load("Main");

    EXPECT_EQ(journal.entries, (std::vector<std::string>{"fw.Init"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CorvoFramework: GameRoot has no logicalManger"));
}

struct Counted : Singleton<Counted> {
    // Counts constructions across the process and is not reset, so the test's first check needs
    // Counted to be untouched until then.
    static inline int made = 0;
    Counted() { ++made; }
    int value = 0;
};

// Needs no engine world, so it uses a plain TEST. The value 7 written through one call is read
// back through another, and made stays at 1 throughout.
TEST(SingletonTest, MadeOnFirstUseAndTheSameObjectEverAfter) {
    EXPECT_EQ(Counted::made, 0);
    Counted::Instance().value = 7;
    EXPECT_EQ(Counted::made, 1);
    EXPECT_EQ(Counted::Instance().value, 7);
    EXPECT_EQ(&Counted::Instance(), &Counted::Instance());
    EXPECT_EQ(Counted::made, 1);
}

} // namespace
