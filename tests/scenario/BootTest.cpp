/*
 * Boots the real main scene in this process on an empty data folder, runs three frames of a
 * sixtieth of a second, and checks that no error was logged and that the listed managers have an
 * instance. The data root, the save state and the type registrations are set up before the scene
 * loads, because loading depends on them. The engine state is reset and the folder removed at the
 * end, so later tests in the process do not inherit this boot.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/automation/EngineReset.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/run/FrameLoop.h"
#include "engine/storage/DataFolder.h"
#include "src/CorvoStudio/Frame/02_Manager/01_Mono/MonoManager.h"
#include "src/CorvoStudio/Frame/02_Manager/02_Event/EventManager.h"
#include "src/CorvoStudio/Frame/02_Manager/03_Res/ResManager.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"
#include "src/CorvoStudio/Frame/02_Manager/05_Scene/LoadSceneManager.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/08_Audio/AudioManager.h"
#include "src/CorvoStudio/Frame/02_Manager/09_Guide/GuideManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/CorvoStudio/Frame/GameRoot.h"
#include "src/Scripts/GameTypes.h"
#include "src/Scripts/Manager/GameAudioManager.h"
#include "src/Scripts/Manager/GameConfigManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace CorvoStudio::Frame;
using namespace CorvoStudio::Frame::_02_Manager;

namespace {

TEST(BootTest, MainSceneBootsWithEveryManagerPublishedAndNoError) {
    // The process id keeps test processes that run side by side out of each other's folder. The
    // removal that follows clears what an earlier process with the same id may have left.
    const auto data = std::filesystem::temp_directory_path() / ("hexvale-boot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    Engine::DataFolder::SetRoot(data);
    _03_System::SaveManager::ResetStateForTests();
    RegisterGameTypes();

    // Opened before the load, so an error logged while the scene is being built counts as well as
    // one from the three frames.
    Engine::ScopedLogCapture log;
    ASSERT_NE(Engine::SceneManager::LoadSceneNow("Main"), nullptr);
    for (int frame = 0; frame < 3; ++frame) Engine::FrameLoop::RunFrame(1.0 / 60.0);

    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    const std::pair<const char*, bool> published[] = {
        {"GameRoot", GameRoot::Instance() != nullptr},
        {"MonoManager", MonoManager::Instance() != nullptr},
        {"EventManager", EventManager::Instance() != nullptr},
        {"ResManager", ResManager::Instance() != nullptr},
        {"PoolManager", PoolManager::Instance() != nullptr},
        {"LoadSceneManager", LoadSceneManager::Instance() != nullptr},
        {"LocalizationManager", LocalizationManager::Instance() != nullptr},
        {"UIManager", UIManager::Instance() != nullptr},
        {"AudioManager", AudioManager::Instance() != nullptr},
        {"GuideManager", GuideManager::Instance() != nullptr},
        {"SDKManager", SDKManager::Instance() != nullptr},
        {"GameAudioManager", GameAudioManager::Instance() != nullptr},
        {"GameConfigManager", GameConfigManager::Instance() != nullptr},
        {"UI_LogicalManager", UI_LogicalManager::Instance() != nullptr},
        {"PlayerDataManager", PlayerDataManager::Instance() != nullptr},
    };
    // The name is printed with a failure, since the bare check would not tell which manager is
    // missing.
    for (const auto& [name, isPublished] : published) EXPECT_TRUE(isPublished) << name;
    EXPECT_NE(Engine::GameObject::Find("GameRoot"), nullptr);
    // GameRoot must have left Main for the persistent scene.
    EXPECT_EQ(Engine::GameObject::Find("GameRoot")->scene(), Engine::World::PersistentScene());

    Engine::ResetEngineState();
    std::filesystem::remove_all(data);
}

} // namespace
