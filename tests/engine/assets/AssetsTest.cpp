/*
 * Checks loading of prefabs, configuration assets and scenes from JSON files that the fixture
 * writes to a temporary folder. AssetDatabase reads from that folder, SceneManager builds scenes
 * out of it, and FrameLoop is stepped by hand where a load needs frames. Two small types take
 * part: an asset with a range check, and a behaviour that writes its hooks to a shared journal,
 * from which tests read what ran and in which order. A test that needs other content writes its
 * files before loading them, since loaded assets are cached.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/run/FrameLoop.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace Engine;
using namespace EngineTest;

namespace {

// A configuration asset pointing at a prefab.
class TileSet : public Asset {
public:
    // The name a file gives in "$type" to be read as this class.
    static constexpr std::string_view kTypeName = "TileSet";
    int count = 0;
    Ref<GameObject> tile;
    // The names given here are the JSON keys, and "tile" takes an asset reference rather than a
    // plain value.
    static void Reflect(TypeBuilder<TileSet>& type) { type.Field("count", &TileSet::count).Field("tile", &TileSet::tile); }
    // Both ends are allowed: 0 and 1000 pass, -1 and 1001 add a problem. The text added here
    // reappears in the logged error, after the file's name.
    void CheckValues(std::vector<std::string>& problems) const override {
        if (count < 0 || count > 1000) problems.push_back("count: " + std::to_string(count) + " is not from 0 to 1000");
    }
};

// Journals its hooks; may point at another object of the scene.
class Probe : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Probe";
    // Shared by all probes, so it shows the order of hooks across objects. Being static it
    // outlives a test, which is why SetUp clears it.
    static inline std::vector<std::string> journal;
    std::string label;
    // Filled from {"path": ...} in a file, which names an object by its place in the hierarchy.
    Ref<GameObject> other;
    Ref<TileSet> tiles;
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    static void Reflect(TypeBuilder<Probe>& type) {
        type.Field("label", &Probe::label).Field("other", &Probe::other).Field("tiles", &Probe::tiles);
    }
};

class AssetsTest : public WorldTest {
protected:
    std::filesystem::path root;

    // Runs once, before the first test of the suite. The files name these types as text, so both
    // must be registered before anything is loaded.
    static void SetUpTestSuite() {
        TypeRegistry::Register<TileSet>();
        TypeRegistry::Register<Probe>();
    }

    void SetUp() override {
        WorldTest::SetUp();
        FrameLoop::Reset();
        Probe::journal.clear();
        // The process id keeps test processes running side by side out of each other's folder. The
        // folder is removed first in case an earlier process with the same id left one behind.
        root = std::filesystem::temp_directory_path() / ("hexvale-assets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        AssetDatabase::Reset();
        AssetDatabase::SetRoot(root);
        // Assets are referred to without their suffix: "prefabs/Coin" means the file
        // prefabs/Coin.prefab.json.
        Write("prefabs/Coin.prefab.json", R"({"name": "Coin", "components": [{"type": "Probe", "label": "coin"}]})");
        Write("config/Tiles.asset.json", R"({"$type": "TileSet", "count": 40, "tile": {"asset": "prefabs/Coin"}})");
        // Root refers to Board/Slot, which stands under a later root, so the reference can only be
        // resolved once the later roots have been built too.
        Write("scenes/Main.scene.json", R"({"roots": [
            {"name": "Root", "components": [{"type": "Probe", "label": "root", "other": {"path": "Board/Slot"},
                                              "tiles": {"asset": "config/Tiles"}}]},
            {"name": "Board", "children": [{"name": "Slot", "components": [{"type": "Probe", "label": "slot"}]}]},
            {"prefab": "prefabs/Coin", "name": "PlacedCoin"}]})");
        Write("scenes/Second.scene.json", R"({"roots": [{"name": "Other", "components": [{"type": "Probe", "label": "other"}]}]})");
        // No type called "Missing" is registered, so this file is valid JSON that fails only while
        // the scene is being built.
        Write("scenes/Broken.scene.json", R"({"roots": [{"name": "X", "components": [{"type": "Missing"}]}]})");
    }
    // Takes down the scenes, then the assets they refer to, then the world beneath them. The
    // folder goes last, when nothing is left to read from it.
    void TearDown() override {
        SceneManager::Reset();
        AssetDatabase::Reset();
        FrameLoop::Reset();
        WorldTest::TearDown();
        std::filesystem::remove_all(root);
    }
    // Opening the stream empties an existing file, so a second write replaces the first. The
    // temporary stream closes at the end of the statement, so the text can be loaded straight
    // afterwards.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
};

TEST_F(AssetsTest, PrefabsAreCachedNonLiveTemplates) {
    GameObject* coin = AssetDatabase::LoadPrefab("prefabs/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->IsLive());
    // Coin carries a Probe, so an empty journal proves that making the template ran none of its
    // hooks.
    EXPECT_TRUE(Probe::journal.empty());
    EXPECT_EQ(AssetDatabase::LoadPrefab("prefabs/Coin"), coin);
    EXPECT_EQ(AssetDatabase::PathOf(coin), "prefabs/Coin");
}

TEST_F(AssetsTest, ConfigurationAssetsReadFieldsAndAssetReferences) {
    auto* tiles = AssetDatabase::Load<TileSet>("config/Tiles");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->count, 40);
    // The reference leads to the same cached template that LoadPrefab returns, not to a copy of
    // it.
    EXPECT_EQ(tiles->tile.Get(), AssetDatabase::LoadPrefab("prefabs/Coin"));
    // The asset's name comes from its file name, without the folder and the suffixes.
    EXPECT_EQ(tiles->name(), "Tiles");
    EXPECT_EQ(AssetDatabase::Load<GameObject>("config/Tiles"), nullptr) << "wrong type reads as none";
}

TEST_F(AssetsTest, BadPathsAndFilesGiveNoneAndAClearError) {
    Write("config/Garbage.asset.json", "{not json");
    Write("config/Unknown.asset.json", R"({"$type": "Nope"})");
    struct Case {
        const char* path;
        const char* errorPart;
    };
    // The two passwd rows expect a different error from the missing prefab: a path leading out of
    // the root is refused for its form, not because no file was found.
    const Case cases[] = {
        {"prefabs/Missing", "no such asset"},
        {"../etc/passwd", "not a path inside"},
        {"/etc/passwd", "not a path inside"},
        {"config/Garbage", "not valid JSON"},
        {"config/Unknown", "unknown asset type \"Nope\""},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that an error logged by an earlier row cannot satisfy a
        // later one.
        ScopedLogCapture log;
        EXPECT_EQ(AssetDatabase::Load(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.errorPart)) << c.path;
    }
}

TEST_F(AssetsTest, SceneLoadAwakesEverythingBeforeAnyOnEnableAndResolvesAcrossRoots) {
    Scene* scene = SceneManager::LoadSceneNow("Main");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(World::ActiveScene(), scene);
    // Within each phase the objects follow the order of the file. No Start appears because no
    // frame has run yet.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"root.Awake", "slot.Awake", "coin.Awake", "root.OnEnable",
                                                        "slot.OnEnable", "coin.OnEnable"}));
    // This local hides the fixture's folder path of the same name for the rest of the test.
    auto* root = GameObject::Find("Root")->GetComponent<Probe>();
    EXPECT_EQ(root->other.Get(), GameObject::Find("Board/Slot"));
    EXPECT_EQ(root->tiles->count, 40);
    // The prefab calls itself "Coin". The scene's node renames the copy but leaves its label,
    // hence "coin" in the journal above.
    EXPECT_NE(GameObject::Find("PlacedCoin"), nullptr) << "a prefab node takes its overrides";
}

// A configured number the game cannot use turns off what it configures, with the file and the
// field named, and the scene that refers to it loads all the same.
TEST_F(AssetsTest, AConfigurationValueOutOfRangeDisablesItsAssetNotTheScene) {
    // The largest int still fits the field, so reading succeeds and only CheckValues turns the
    // asset down. It is written before the first load, while no good copy is cached.
    Write("config/Tiles.asset.json", R"({"$type": "TileSet", "count": 2147483647, "tile": {"asset": "prefabs/Coin"}})");
    ScopedLogCapture log;
    Scene* scene = SceneManager::LoadSceneNow("Main");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tiles.asset.json: a value is out of range: count: 2147483647 is not from 0 to 1000"));
    auto* root = GameObject::Find("Root")->GetComponent<Probe>();
    ASSERT_NE(root, nullptr);
    // Only the reference to the refused asset is empty; the other reference of the same component
    // still resolves.
    EXPECT_EQ(root->tiles.Get(), nullptr);
    EXPECT_EQ(root->other.Get(), GameObject::Find("Board/Slot"));
    EXPECT_EQ(AssetDatabase::Load<TileSet>("config/Tiles"), nullptr);
}

// A block placed in a panel placed in a screen: each level sets fields below it by path.
TEST_F(AssetsTest, PrefabNodesSetFieldsOfTheirDescendantsAtEveryLevel) {
    // Badge starts inactive, so the override in the panel has a visible effect.
    Write("prefabs/Button.prefab.json", R"({"name": "Button", "components": [{"type": "Probe", "label": "button"}],
        "children": [{"name": "Body", "children": [{"name": "Icon", "components": [{"type": "Probe", "label": "icon"}]}]},
                     {"name": "Badge", "active": false}]})");
    // In "set", "." is the placed prefab's own root and other keys are paths below it. The
    // reference to "Redo" is looked up from the panel: Redo is a sibling of Undo, not a child of
    // the icon that holds the reference.
    Write("prefabs/Panel.prefab.json", R"({"name": "Panel", "children": [
        {"prefab": "prefabs/Button", "name": "Undo", "set": {
            ".": {"Probe": {"label": "undo"}},
            "Body/Icon": {"Probe": {"label": "undo-icon", "other": {"path": "Redo"}}},
            "Badge": {"active": true, "position": [1, 2, 3], "layer": 5}}},
        {"prefab": "prefabs/Button", "name": "Redo", "children": [{"name": "Extra"}]}]})");
    // This node gives no name, so the copy keeps "Panel", with which the paths into the screen
    // begin below. Its override reaches two prefabs deep, to a label that the panel has already
    // set.
    Write("prefabs/Screen.prefab.json", R"({"name": "Screen", "children": [
        {"prefab": "prefabs/Panel", "set": {"Undo/Body/Icon": {"Probe": {"label": "screen-icon"}}}}]})");

    GameObject* screen = AssetDatabase::LoadPrefab("prefabs/Screen");
    ASSERT_NE(screen, nullptr);
    GameObject* panel = AssetDatabase::LoadPrefab("prefabs/Panel");
    GameObject* button = AssetDatabase::LoadPrefab("prefabs/Button");
    // An empty path means the root itself. A missing object gives a text that matches no expected
    // label, so the check fails with the path named instead of following a null pointer.
    auto label = [](GameObject* root, const char* path) {
        Transform* found = std::string_view(path).empty() ? root->transform() : root->transform()->Find(path);
        return found ? found->gameObject()->GetComponent<Probe>()->label : std::string("(missing ") + path + ")";
    };
    EXPECT_EQ(label(button, ""), "button") << "the block itself is untouched";
    EXPECT_EQ(label(button, "Body/Icon"), "icon");
    EXPECT_FALSE(button->transform()->Find("Badge")->gameObject()->activeSelf());

    EXPECT_EQ(label(panel, "Undo"), "undo");
    EXPECT_EQ(label(panel, "Undo/Body/Icon"), "undo-icon");
    EXPECT_EQ(label(panel, "Redo/Body/Icon"), "icon") << "a set on one copy leaves the other alone";
    EXPECT_TRUE(panel->transform()->Find("Undo/Badge")->gameObject()->activeSelf());
    EXPECT_EQ(panel->transform()->Find("Undo/Badge")->localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(panel->transform()->Find("Undo/Badge")->gameObject()->layer(), 5);
    EXPECT_NE(panel->transform()->Find("Redo/Extra"), nullptr) << "a prefab node adds children";
    EXPECT_EQ(panel->transform()->Find("Undo/Body/Icon")->gameObject()->GetComponent<Probe>()->other.Get(),
              panel->transform()->Find("Redo")->gameObject());

    EXPECT_EQ(label(screen, "Panel/Undo/Body/Icon"), "screen-icon") << "the outer set comes after the inner one";
    EXPECT_EQ(label(screen, "Panel/Undo"), "undo");
    // The screen's override touched only the label, so the reference set by the panel must
    // survive, moved to the Redo of the same copy.
    EXPECT_EQ(screen->transform()->Find("Panel/Undo/Body/Icon")->gameObject()->GetComponent<Probe>()->other.Get(),
              screen->transform()->Find("Panel/Redo")->gameObject())
        << "a reference set inside the panel points into the screen's copy";
}

TEST_F(AssetsTest, AWrongOverrideIsALoadErrorNamingPrefabPathAndField) {
    Write("prefabs/Button.prefab.json", R"({"name": "Button",
        "children": [{"name": "Icon", "components": [{"type": "Probe", "label": "icon"}]}]})");
    struct Case {
        const char* set;
        std::vector<const char*> errorParts;
    };
    // Each row breaks one thing: the path, the component, the field's name ("lable" is misspelt on
    // purpose), the target of a reference, the component's index, a value's type, a value's range,
    // and the shape of "set" itself. Icon has a single Probe, so "Probe[1]" asks for a second one
    // that is not there.
    const Case cases[] = {
        {R"({"Body/Icon": {"Probe": {"label": "x"}}})", {"prefab \"prefabs/Button\"", "\"Body/Icon\"", "no object"}},
        {R"({"Icon": {"Image": {"sprite": null}}})", {"prefab \"prefabs/Button\"", "\"Icon\"", "no component \"Image\""}},
        {R"({"Icon": {"Probe": {"lable": "x"}}})", {"prefab \"prefabs/Button\"", "\"Icon\"", "no field \"lable\""}},
        {R"({"Icon": {"Probe": {"other": {"path": "Nowhere"}}}})", {"\"Icon\"", "Probe.other", "no object at \"Nowhere\""}},
        {R"({"Icon": {"Probe[1]": {"label": "x"}}})", {"\"Icon\"", "no component \"Probe[1]\""}},
        {R"({"Icon": {"active": 1}})", {"\"Icon\"", "active"}},
        {R"({"Icon": {"layer": 40}})", {"\"Icon\"", "layer must be between 0 and 31"}},
        {R"(["Icon"])", {"\"set\" must map paths"}},
    };
    for (const Case& c : cases) {
        Write("prefabs/Panel.prefab.json",
              std::string(R"({"name": "Panel", "children": [{"prefab": "prefabs/Button", "set": )") + c.set + "}]}");
        // Forgets what the previous row loaded, so that the rewritten panel is read from disk. The
        // root is set again after the reset, as in SetUp.
        AssetDatabase::Reset();
        AssetDatabase::SetRoot(root);
        ScopedLogCapture log;
        EXPECT_EQ(AssetDatabase::LoadPrefab("prefabs/Panel"), nullptr) << c.set;
        for (const char* part : c.errorParts) EXPECT_TRUE(log.Contains(LogLevel::Error, part)) << c.set << " lacks " << part;
        // Button loads correctly and may stay cached as one template, but the half-built Panel
        // must be gone.
        EXPECT_TRUE(World::TemplateStore()->roots().size() <= 1) << "only the block's own template stays: " << c.set;
    }
    // The same key on a node that places no prefab is refused as well, whatever it holds.
    Write("prefabs/Plain.prefab.json", R"({"name": "Plain", "set": {".": {"Probe": {}}}})");
    ScopedLogCapture log;
    EXPECT_EQ(AssetDatabase::LoadPrefab("prefabs/Plain"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"set\" belongs to a {\"prefab\": ...} node"));
}

TEST_F(AssetsTest, SingleLoadReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_NE(SceneManager::LoadSceneNow("Main"), nullptr);
    // Only Root is marked to persist. Board, from the same scene, is not, and so shows that the
    // old scene really was removed.
    World::DontDestroyOnLoad(GameObject::Find("Root"));
    ASSERT_NE(SceneManager::LoadSceneNow("Second"), nullptr);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    EXPECT_EQ(GameObject::Find("Board"), nullptr);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
}

TEST_F(AssetsTest, FailedLoadLeavesTheOldSceneAlone) {
    ASSERT_NE(SceneManager::LoadSceneNow("Main"), nullptr);
    // Three ways to fail: a file that cannot be built, a file that does not exist, and a name that
    // leaves the scenes folder. The last would lead back to the existing Main, so it is refused
    // for its form alone.
    for (const char* name : {"Broken", "Absent", "../scenes/Main"}) {
        ScopedLogCapture log;
        EXPECT_EQ(SceneManager::LoadSceneNow(name), nullptr) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot load")) << name;
        EXPECT_NE(GameObject::Find("Board"), nullptr) << name;
        // The bound leaves room for templates that loading Main made, such as Coin, but not for
        // leftovers piling up over the three attempts.
        EXPECT_TRUE(World::TemplateStore()->roots().size() <= 2u) << "nothing half-built is left: " << name;
    }
}

TEST_F(AssetsTest, BackgroundLoadTakesSeveralFramesWithRisingProgress) {
    auto operation = SceneManager::LoadSceneAsync("Second");
    // The first reading is taken before any frame has run.
    std::vector<float> progress{operation->progress()};
    int frames = 0;
    // The limit of ten frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    while (!operation->isDone() && frames < 10) {
        FrameLoop::RunFrame(0.02);
        progress.push_back(operation->progress());
        ++frames;
    }
    EXPECT_TRUE(operation->isDone());
    EXPECT_GE(frames, 3);
    // Equal neighbours count as sorted, so progress may stand still for a frame but must not fall
    // back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_NE(GameObject::Find("Other"), nullptr);
}

TEST_F(AssetsTest, RequestedLoadTakesEffectAtTheNextFrame) {
    SceneManager::LoadScene("Second");
    // The call only records the request; the current scene stays as it is until a frame runs.
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
    FrameLoop::RunFrame(0.02);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    // Start is here too, unlike after LoadSceneNow alone, because the load takes effect within a
    // frame that goes on to start the new objects.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"other.Awake", "other.OnEnable", "other.Start"}));
}

TEST_F(AssetsTest, UnloadUnusedAssetsKeepsWhatLiveObjectsReferTo) {
    ASSERT_NE(SceneManager::LoadSceneNow("Second"), nullptr);
    Write("prefabs/Unused.prefab.json", R"({"name": "Unused"})");
    // The scene Second refers to no assets, so at this point only these local variables point at
    // the two loaded here. A Ref does not keep its target alive, as the check on the unused prefab
    // shows.
    Ref<GameObject> unused = AssetDatabase::LoadPrefab("prefabs/Unused");
    Ref<TileSet> tiles = AssetDatabase::Load<TileSet>("config/Tiles");
    // Makes the asset reachable from a reflected field of a live object, which is the one
    // difference between it and the unused prefab.
    GameObject::Find("Other")->GetComponent<Probe>()->tiles = tiles.Get();
    EXPECT_TRUE(AssetDatabase::UnloadUnusedAssets()->isDone());
    // A Ref whose target has been destroyed tests as false, so it can be asked safely after the
    // unload.
    EXPECT_FALSE(unused) << "nothing referred to it";
    EXPECT_TRUE(tiles) << "a live field refers to it";
}

} // namespace
