#include "engine/assets/AssetDatabase.h"
#include "engine/automation/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ObjectTree.h"
#include "src/Scripts/GameTypes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The screens, tutorials and SDK screens as they were before they were rebuilt on the shared
// blocks: each loaded prefab must still dump to the same objects and fields. With
// HEXVALE_WRITE_PREFAB_DUMPS=1 the test writes the dumps instead (after a deliberate change).
const char* kPrefabFolders[] = {"prefabs/ui/screens", "prefabs/ui/guide", "prefabs/sdk"};
const char* kSuffix = ".prefab.json";

fs::path SourceDir() {
    const char* dir = std::getenv("HEXVALE_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(".");
}

// "prefabs/ui/screens/UI_StartPanel" for every prefab directly in the folders above.
std::vector<std::string> ScreenPrefabs() {
    std::vector<std::string> names;
    const fs::path assets = SourceDir() / "assets";
    for (const char* folder : kPrefabFolders)
        for (const auto& entry : fs::directory_iterator(assets / folder)) {
            const std::string file = entry.path().filename().string();
            if (entry.is_regular_file() && file.ends_with(kSuffix))
                names.push_back(std::string(folder) + "/" + file.substr(0, file.size() - std::string(kSuffix).size()));
        }
    std::sort(names.begin(), names.end());
    return names;
}

class PrefabDumpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetEngineState();
        RegisterGameTypes();
    }
    void TearDown() override { Engine::ResetEngineState(); }
};

TEST_F(PrefabDumpsTest, EveryScreenLoadsToTheObjectsAndFieldsItHadBeforeItsBlocks) {
    const bool write = std::getenv("HEXVALE_WRITE_PREFAB_DUMPS") != nullptr;
    const fs::path dumps = SourceDir() / "tests/scenario/prefab_dumps";
    const std::vector<std::string> prefabs = ScreenPrefabs();
    ASSERT_FALSE(prefabs.empty());
    for (const std::string& name : prefabs) {
        SCOPED_TRACE(name);
        Engine::GameObject* prefab = Engine::AssetDatabase::LoadPrefab(name);
        ASSERT_NE(prefab, nullptr) << "does not load";
        const Engine::Json dump = Engine::DumpTree(prefab);
        const fs::path file = dumps / (name.substr(name.find('/') + 1) + ".json");
        if (write) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << dump.dump(1) << "\n";
            continue;
        }
        std::ifstream in(file);
        ASSERT_TRUE(in) << "no dump committed at " << file;
        const Engine::Json before = Engine::Json::parse(in);
        if (before == dump) continue;
        // Name the first object that differs, so a failure says where to look.
        const Engine::Json patch = Engine::Json::diff(before, dump);
        ADD_FAILURE() << "differs from its dump; first change: " << patch.front().dump();
    }
}

} // namespace
