/*
 * Loads assets and scenes from a real directory that the fixture fills before each test and
 * deletes afterwards. The event, resource and scene managers sit on a root that survives scene
 * changes, and the tests reach them through their instances. Asynchronous work finishes as the
 * tests run frames, so results are checked both before and after those frames. Loading events go
 * through listeners into a journal, which shows their order relative to the completion callback.
 */
#include "FrameworkTestSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "src/CorvoStudio/Frame/01_Base/GameConst.h"
#include "src/CorvoStudio/Frame/02_Manager/03_Res/ResManager.h"
#include "src/CorvoStudio/Frame/02_Manager/05_Scene/LoadSceneManager.h"

#include <fstream>
#include <unistd.h>

using namespace Engine;
using namespace CorvoStudio::Frame::_02_Manager;
using CorvoStudio::Frame::_01_Base::GameConst;
using CorvoStudio::Frame::_01_Base::Bind;

namespace {

// Journals the loading events in frame order.
class LoadWatcher : public Behaviour {
public:
    std::vector<std::string> journal;
    // Cutting the number to three characters keeps one decimal, so 0 in frame 0 is written as
    // "progress 0 0.0". It truncates and does not round: 0.96 would read 0.9.
    void OnProgress(float progress) { journal.push_back("progress " + std::to_string(Time::frameCount()) + " " + std::to_string(progress).substr(0, 3)); }
    void OnSucceed() { journal.push_back("succeed " + std::to_string(Time::frameCount())); }
};

class ResAndSceneLoadingTest : public FrameworkTest::FrameworkFixture {
protected:
    std::filesystem::path root;
    GameObject* rootObject = nullptr;

    void SetUp() override {
        FrameworkFixture::SetUp();
        // The process id keeps test processes that run side by side out of each other's files.
        // Removing the directory first clears what an earlier process with the same id may have
        // left.
        root = std::filesystem::temp_directory_path() / ("hexvale-res-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        AssetDatabase::Reset();
        AssetDatabase::SetRoot(root);
        Write("prefabs/Coin.prefab.json", R"({"name": "Coin"})");
        Write("scenes/Next.scene.json", R"({"roots": [{"name": "NextRoot"}]})");
        rootObject = GameObject::Create("GameRoot");
        World::DontDestroyOnLoad(rootObject);
        rootObject->AddComponent<EventManager>()->Init();
        rootObject->AddComponent<ResManager>()->Init();
        rootObject->AddComponent<LoadSceneManager>()->Init();
    }
    void TearDown() override {
        SceneManager::Reset();
        AssetDatabase::Reset();
        FrameworkFixture::TearDown();
        // The files go last, after the scene manager and the asset database that read them have
        // been reset.
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& path, const std::string& text) {
        // An output stream does not create missing directories; without this step the write would
        // fail silently.
        std::filesystem::create_directories((root / path).parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a test loads it.
        std::ofstream(root / path) << text;
    }
};

TEST_F(ResAndSceneLoadingTest, LoadAsyncHandsTheAssetOrNoneForAnotherType) {
    std::vector<std::string> calls;
    ResManager::Instance()->LoadAsync<GameObject>("prefabs/Coin", [&](GameObject* found) { calls.push_back(found ? found->name() : "none"); });
    // The file holds a game object, so asking for another type still runs the callback, but with
    // null. Both lambdas write to calls by reference, so it must outlive the frames run below.
    ResManager::Instance()->LoadAsync<Asset>("prefabs/Coin", [&](Asset* found) { calls.push_back(found ? "asset" : "none"); });
    EXPECT_TRUE(calls.empty()) << "loads finish on later frames";
    RunFrames(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"Coin", "none"}));
    EXPECT_EQ(ResManager::Instance()->Load<GameObject>("prefabs/Coin")->name(), "Coin");
    EXPECT_EQ(ResManager::Instance()->LoadAll<GameObject>("prefabs").size(), 1u);
}

TEST_F(ResAndSceneLoadingTest, UnloadWithoutCallbackFinishesSilently) {
    // The call without a callback comes first, so the frame below has to finish it as well as the
    // one with a callback.
    ResManager::Instance()->UnloadUnusedAssets();
    bool called = false;
    ResManager::Instance()->UnloadUnusedAssets([&] { called = true; });
    RunFrames(1);
    EXPECT_TRUE(called);
}

TEST_F(ResAndSceneLoadingTest, BackgroundSceneLoadReportsProgressEachFrameThenSucceeds) {
    auto* watcher = rootObject->AddComponent<LoadWatcher>();
    // The listeners must be in place before the load starts, because the first progress report is
    // sent inside the LoadSceneAsync call.
    EventManager::Instance()->AddListener(GameConst::LoadingSceneProgress, Bind<&LoadWatcher::OnProgress>(watcher));
    EventManager::Instance()->AddListener(GameConst::LoadSceneSucceed, Bind<&LoadWatcher::OnSucceed>(watcher));
    bool done = false;
    LoadSceneManager::Instance()->LoadSceneAsync("Next", [&] {
        watcher->journal.push_back("callback");
        done = true;
    });
    // A fatal check, since front() on an empty vector is undefined.
    ASSERT_FALSE(watcher->journal.empty());
    EXPECT_EQ(watcher->journal.front(), "progress 0 0.0") << "the first report comes in the calling frame";
    RunFrames(5);
    EXPECT_TRUE(done);
    ASSERT_GE(watcher->journal.size(), 4u);
    EXPECT_EQ(watcher->journal.end()[-1], "callback");
    // The success entry ends in a frame number that the test does not fix, so only its start is
    // compared. It must come just before the callback's entry, which is the last one.
    EXPECT_EQ(watcher->journal.end()[-2].rfind("succeed", 0), 0u);
    EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
    EXPECT_NE(GameObject::Find("GameRoot"), nullptr) << "the root survives the scene change";
}

TEST_F(ResAndSceneLoadingTest, PlainLoadRunsTheCallbackAtOnceAndLoadsNextFrame) {
    bool called = false;
    LoadSceneManager::Instance()->LoadScene("Next", [&] { called = true; });
    // The callback has run although the scene is not there yet, so with this call it cannot rely
    // on the new scene's objects.
    EXPECT_TRUE(called);
    EXPECT_EQ(GameObject::Find("NextRoot"), nullptr);
    RunFrames(1);
    EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
}

} // namespace
