/*
 * Drives the pool manager through a live root: objects are made from a template, pushed back and
 * taken again, and the tests compare pointers, order, parents, scenes and active flags along the
 * way. Each test builds its own manager, so pools start empty and the public dictionaries can be
 * counted directly. Some pushes go through the manager and others through CorvoExtention, which is
 * handed no manager yet must reach the same pools. Clearing destroys objects only at the end of a
 * frame, so those tests run one before counting what is left.
 */
#include "FrameworkTestSupport.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

#include <deque>
#include <utility>
#include <vector>

using namespace Engine;
using CorvoStudio::Frame::_02_Manager::PoolManager;
using CorvoStudio::Tools::CorvoExtention;

namespace PoolTest {

struct Bullet {
    int id = 0;
};

// A pooled class whose pooled base is not its first polymorphic base, so a Projectile* and
// the whole object sit at different addresses.
struct Tracked {
    virtual ~Tracked() = default;
    // Non-zero, like fuel below, so a pointer restored to the wrong address would show up as a
    // wrong value.
    int trackId = 11;
};
struct Projectile {
    virtual ~Projectile() = default;
};
// The order of the bases matters: with Tracked first, the Projectile part lies further into the
// object. The pooling test asserts that offset before relying on it.
struct Rocket : Tracked, Projectile {
    int fuel = 40;
};

using namespace PoolTest;

class PoolManagerTest : public FrameworkTest::FrameworkFixture {
protected:
    PoolManager* pools = nullptr;
    GameObject* coinTemplate = nullptr;

    // The base SetUp resets the world, so it has to run before anything is created here. The
    // template goes into the template store, not the active scene, so only its instances are on
    // stage.
    void SetUp() override {
        FrameworkFixture::SetUp();
        GameObject* root = GameObject::Create("GameRoot");
        World::DontDestroyOnLoad(root);
        pools = root->AddComponent<PoolManager>();
        pools->PoolRoot = GameObject::Create("PoolRoot", root->transform());
        pools->Init();
        coinTemplate = GameObject::CreateInScene("Coin", World::TemplateStore());
        // A position other than zero separates a new instance, which keeps (1, 2, 3), from one
        // that was pushed, which reads (0, 0, 0).
        coinTemplate->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    }
};

TEST_F(PoolManagerTest, NewInstanceKeepsTheNameAndComesBackFromItsPool) {
    GameObject* coin = pools->GetGameObject(coinTemplate);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Coin") << "no copy suffix";
    EXPECT_EQ(coin->transform()->localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(coin->IsLive());

    CorvoExtention::GameObjectPushPool(coin);
    // The waiting object hangs under a child of PoolRoot that carries the object's own name, so
    // the name is what ties an instance to its pool.
    Transform* poolObject = pools->PoolRoot->transform()->Find("Coin");
    ASSERT_NE(poolObject, nullptr);
    EXPECT_EQ(coin->parent(), poolObject->gameObject());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform()->localPosition(), glm::vec3(0.0f));

    EXPECT_EQ(pools->GetGameObject(coinTemplate), coin);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(coin->parent(), nullptr);
    // The pool lives under a root marked DontDestroyOnLoad. Clearing the parent alone would not be
    // enough: the object must also move to the active scene to be unloaded with it.
    EXPECT_EQ(coin->scene(), World::ActiveScene()) << "a root of the active scene, not of the pool's";
}

TEST_F(PoolManagerTest, WaitingObjectsComeBackOldestFirst) {
    GameObject* a = pools->GetGameObject(coinTemplate);
    GameObject* b = pools->GetGameObject(coinTemplate);
    GameObject* parent = GameObject::Create("Parent");
    pools->PushGameObject(a);
    pools->PushGameObject(b);
    // The parent argument is optional: a is placed under it, while b, taken without one, comes
    // second because it was pushed second.
    EXPECT_EQ(pools->GetGameObject(coinTemplate, parent->transform()), a);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(pools->GetGameObject(coinTemplate), b);
    EXPECT_NE(pools->GetGameObject(coinTemplate), b) << "an empty pool makes a new object";
}

// The waiting line wraps round and grows while it holds objects: the order must survive both.
TEST_F(PoolManagerTest, OldestFirstHoldsWhileTheWaitingLineWrapsAndGrows) {
    std::vector<GameObject*> out;
    // All thirty are taken before the first push, so every one is a new, distinct object and a
    // pointer identifies it.
    for (int i = 0; i < 30; ++i) out.push_back(pools->GetGameObject(coinTemplate));
    std::deque<GameObject*> expected;
    // Push n, get m, again and again: the line's start moves round while it gets longer.
    const std::pair<int, int> rounds[] = {{5, 3}, {6, 2}, {4, 5}, {9, 1}, {3, 6}, {7, 2}, {2, 4}, {8, 0}};
    // After each round 2, 6, 5, 13, 10, 15, 13 and 21 objects are waiting. At least 9 stay
    // outside, so out never runs dry with these numbers; changed rounds must also keep gets within
    // what is waiting.
    for (const auto& [pushes, gets] : rounds) {
        for (int i = 0; i < pushes && !out.empty(); ++i) {
            pools->PushGameObject(out.back());
            expected.push_back(out.back());
            out.pop_back();
        }
        for (int i = 0; i < gets; ++i) {
            // Reading front() of an empty deque is undefined, so the test has to stop here, not
            // merely record a failure.
            ASSERT_FALSE(expected.empty());
            GameObject* got = pools->GetGameObject(coinTemplate);
            ASSERT_EQ(got, expected.front());
            expected.pop_front();
            out.push_back(got);
        }
    }
    while (!expected.empty()) {
        ASSERT_EQ(pools->GetGameObject(coinTemplate), expected.front());
        expected.pop_front();
    }
}

TEST_F(PoolManagerTest, CacheLookupUsesTheLastPathPart) {
    EXPECT_EQ(pools->CheckCacheAndLoadGameObject("UI/Items/Coin"), nullptr) << "no pool yet";
    GameObject* coin = pools->GetGameObject(coinTemplate);
    pools->PushGameObject(coin);
    // "UI/Items/Coin" finds the pool "Coin". The lookup takes the object out, so the next call
    // gets null; unlike GetGameObject, it has no template to make a new one from.
    EXPECT_EQ(pools->CheckCacheAndLoadGameObject("UI/Items/Coin"), coin);
    EXPECT_EQ(pools->CheckCacheAndLoadGameObject("Coin"), nullptr) << "the pool is empty again";
}

TEST_F(PoolManagerTest, ClearDestroysPoolObjectsAtTheEndOfTheFrame) {
    for (const char* name : {"A", "B", "C"}) {
        GameObject* object = GameObject::Create(name);
        pools->PushGameObject(object);
    }
    // A plain object adds an entry to the other dictionary but no child under PoolRoot, so the
    // count below stays at 3.
    pools->PushObject(std::make_shared<Bullet>());
    EXPECT_EQ(pools->PoolRoot->children().size(), 3u);
    pools->Clear();
    EXPECT_EQ(pools->PoolRoot->children().size(), 3u) << "destroyed at the end of the frame";
    RunFrames(1);
    EXPECT_TRUE(pools->PoolRoot->children().empty());
    EXPECT_TRUE(pools->gameObjectPoolDataDic.empty());
    EXPECT_TRUE(pools->ObjectPoolDataDic.empty());
}

TEST_F(PoolManagerTest, ClearOnePoolOnlyWhenItsObjectExists) {
    pools->PushGameObject(GameObject::Create("A"));
    pools->PushGameObject(GameObject::Create("B"));
    // Clearing a name without a pool must leave the others alone.
    pools->ClearGameObject("Missing");
    pools->ClearGameObject("A");
    RunFrames(1);
    EXPECT_EQ(pools->PoolRoot->children().size(), 1u);
    EXPECT_EQ(pools->gameObjectPoolDataDic.count("A"), 0u);
    EXPECT_EQ(pools->gameObjectPoolDataDic.count("B"), 1u);
}

TEST_F(PoolManagerTest, PlainObjectsShareOnePoolPerType) {
    auto first = std::make_shared<Bullet>(Bullet{1});
    auto second = std::make_shared<Bullet>(Bullet{2});
    CorvoExtention::ObjectPushPool(first);
    pools->PushObject(second);
    EXPECT_EQ(pools->ObjectPoolDataDic.size(), 1u);
    EXPECT_EQ(pools->GetObject<Bullet>(), first);
    EXPECT_EQ(pools->GetObject<Bullet>(), second);
    EXPECT_EQ(pools->GetObject<Bullet>()->id, 0) << "then new ones";
    pools->PushObject(first);
    pools->ClearObject<Bullet>();
    // The test still holds first, so a new Bullet cannot reuse its address; a different pointer
    // therefore proves that the pool let go of it.
    EXPECT_NE(pools->GetObject<Bullet>(), first);
}

TEST_F(PoolManagerTest, AnObjectPushedThroughABaseComesBackWholeFromThePoolOfItsOwnReadableTypeName) {
    auto rocket = std::make_shared<Rocket>();
    Rocket* const whole = rocket.get();
    ASSERT_NE(static_cast<void*>(static_cast<Projectile*>(whole)), static_cast<void*>(whole)) << "the fixture's point";
    // The static type is now Projectile, so the key has to come from the object's dynamic type,
    // and the pointer must later lead back to the start of the whole Rocket.
    CorvoExtention::ObjectPushPool(std::shared_ptr<Projectile>(rocket));
    // From here the pool's handle alone keeps the rocket alive.
    rocket.reset();

    EXPECT_EQ(pools->ObjectPoolDataDic.count("PoolTest::Rocket"), 1u) << "keyed by namespace and type";
    const std::shared_ptr<Rocket> back = pools->GetObject<Rocket>();
    EXPECT_EQ(back.get(), whole);
    EXPECT_EQ(back->fuel, 40);
    EXPECT_EQ(back->trackId, 11);
}

TEST_F(PoolManagerTest, AComponentGoesBackAsTheObjectThatCarriesIt) {
    GameObject* coin = pools->GetGameObject(coinTemplate);
    CorvoExtention::GameObjectPushPool(coin->transform());
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(pools->GetGameObject(coinTemplate), coin);
}

TEST_F(PoolManagerTest, AWaitingObjectDestroyedElsewhereComesBackMissing) {
    GameObject* coin = pools->GetGameObject(coinTemplate);
    pools->PushGameObject(coin);
    Object::DestroyImmediate(coin);
    // The destroyed object still takes its turn in the line and comes out as null, not as a new
    // instance, so callers must be ready for null.
    EXPECT_EQ(pools->GetGameObject(coinTemplate), nullptr);
}

} // namespace PoolTest
