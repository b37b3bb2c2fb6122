#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/PlayerDataManager.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace PersistenceTest {

// Each test starts as a first run: an empty data folder, a fixed clock, a fresh world and save
// store, and hooks that write each call into calls.
class PersistenceFixture : public FrameworkTest::FrameworkFixture {
protected:
    static constexpr Engine::LocalDateTime kFirstDay{2026, 3, 14, 9, 30, 0};

    void SetUp() override {
        FrameworkTest::FrameworkFixture::SetUp();
        Engine::DataFolder::SetRoot(temp.path());
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        Engine::Clock::SetNow(kFirstDay);
        PlayerDataManagerHooks& hooks = PlayerDataManager::hooks;
        hooks.showFirstInitialLoginAndPopup = [this] { calls.push_back("ShowLoginPopup"); };
        hooks.initAdSDK = [this] { calls.push_back("InitAdSDK"); };
        hooks.initPallasSDK = [this] { calls.push_back("InitPallasSDK"); };
        hooks.pallasStartCompliance = [this](const std::string& userId) {
            calls.push_back("Compliance:" + userId);
        };
        hooks.appVersion = [] { return std::string("1.4.2"); };
    }
    void TearDown() override {
        FrameworkTest::FrameworkFixture::TearDown();
        PlayerDataManager::hooks = {};
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        Engine::DataFolder::SetRoot({});
        Engine::Clock::ResetToSystem();
    }

    // Loads a scene with the framework root and a PlayerDataManager, as the game's scene does:
    // every Awake first, then, when frames is not 0, the first frames (every Start).
    PlayerDataManager* StartGame(int frames = 1) {
        FrameworkTest::StagedScene staged;
        Engine::GameObject* root = staged.AddRoot("GameRoot");
        Engine::GameObject* logic = staged.AddRoot("LogicalManager");
        root->AddComponent<CorvoStudio::Frame::GameRoot>()->logicalManger = logic;
        root->AddComponent<CorvoStudio::Frame::_02_Manager::EventManager>();
        Engine::GameObject* board = staged.AddRoot("PlayerDataManager");
        Engine::Ref<PlayerDataManager> manager(board->AddComponent<PlayerDataManager>());
        staged.Load("Main");
        RunFrames(frames);
        return manager.Get();
    }

    // Quits and starts again: nothing in memory survives, only the disk.
    PlayerDataManager* RestartGame(int frames = 1) {
        ResetAll();
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        calls.clear();
        return StartGame(frames);
    }

    std::filesystem::path PlayerFile() const { return temp.path() / "saveData" / "0" / "SaveObjectFileName"; }
    std::filesystem::path SettingFile() const { return temp.path() / "settingData" / "SaveSettingFileName"; }

    template <class T> static std::optional<T> ReadRecordFromDisk(const std::filesystem::path& path) {
        const std::optional<std::string> text = Engine::ReadFile(path);
        T record;
        std::string error;
        if (!text || !Engine::ReadRecordJson(*text, record, error)) return std::nullopt;
        return record;
    }

    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    StorageTest::TempFolder temp;
    std::vector<std::string> calls;
};

} // namespace PersistenceTest
