#pragma once
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/automation/EngineTypes.h"
#include "src/CorvoStudio/Frame/02_Manager/07_UI/UIManager.h"
#include "src/CorvoStudio/Frame/02_Manager/10_SDK/SDKManager.h"
#include "src/CorvoStudio/Frame/03_System/01_Save/SaveManager.h"
#include "src/Scripts/UI/UI_LogicalManager.h"
#include "tests/framework/sdk/FakeAccountService.h"
#include "tests/framework/sdk/FakeAdNetwork.h"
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
// The scene has SDKs that note what they were asked (adNetwork, account) and a panel manager
// that can show the login panel (LoginPanelShown).
class PersistenceFixture : public FrameworkTest::FrameworkFixture {
protected:
    static constexpr Engine::LocalDateTime kFirstDay{2026, 3, 14, 9, 30, 0};

    void SetUp() override {
        FrameworkTest::FrameworkFixture::SetUp();
        Engine::DataFolder::SetRoot(temp.path());
        CorvoStudio::Frame::_03_System::SaveManager::ResetStateForTests();
        Engine::Clock::SetNow(kFirstDay);
        Engine::Application::SetVersion("1.4.2");
        Engine::RegisterEngineTypes();
    }
    void TearDown() override {
        FrameworkTest::FrameworkFixture::TearDown();
        Engine::Application::SetVersion("");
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
        AddLoginPanelAndSdks(root, logic);
        Engine::GameObject* board = staged.AddRoot("PlayerDataManager");
        Engine::Ref<PlayerDataManager> manager(board->AddComponent<PlayerDataManager>());
        staged.Load("Main");
        RunFrames(frames);
        return manager.Get();
    }

    // The panel manager on a canvas with layer05, the login panel's template, and SDKs with
    // fake bindings.
    void AddLoginPanelAndSdks(Engine::GameObject* root, Engine::GameObject* logic) {
        using namespace CorvoStudio::Frame::_02_Manager;
        Engine::GameObject* canvas = Engine::GameObject::Create("Canvas", root->transform());
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::CanvasScaler>();
        Engine::GameObject* layer05 = Engine::GameObject::Create("layer05", canvas->transform());
        layer05->AddComponent<Engine::RectTransform>();
        auto* panels = root->AddComponent<UIManager>();
        panels->_canvas = canvas;
        panels->layer05 = layer05;
        auto* sdk = root->AddComponent<SDKManager>();
        sdk->isChinaMainLand = true;
        auto ads = std::make_unique<SdkManagerTest::FakeAdNetwork>();
        auto accounts = std::make_unique<SdkManagerTest::FakeAccountService>();
        adNetwork = ads.get();
        account = accounts.get();
        sdk->SetAdNetwork(std::move(ads));
        sdk->SetAccountService(std::move(accounts));
        loginPanelTemplate = Engine::GameObject::CreateInScene("UI_FirstInitialLoginAndPopup", Engine::World::TemplateStore());
        loginPanelTemplate->AddComponent<Engine::RectTransform>();
        logic->AddComponent<UI_LogicalManager>()->UI_FirstInitialLoginAndPopup = loginPanelTemplate;
    }

    bool LoginPanelShown() const {
        auto* panels = CorvoStudio::Frame::_02_Manager::UIManager::Instance();
        return panels && loginPanelTemplate && panels->GetPanelShowed(loginPanelTemplate.Get());
    }
    // The ad SDK and the account SDK were initialised.
    bool SdksStarted() const {
        const auto started = [](const std::vector<std::string>& sdkCalls) {
            return std::any_of(sdkCalls.begin(), sdkCalls.end(), [](const std::string& call) { return call.starts_with("Init"); });
        };
        return adNetwork && account && started(adNetwork->calls) && started(account->calls);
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

    // The record in the file, with the file's journal when it has one.
    template <class T> static std::optional<T> ReadRecordFromDisk(const std::filesystem::path& path) {
        return CorvoStudio::Frame::_03_System::SaveManager::ReadFromDisk<T>(path);
    }

    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    StorageTest::TempFolder temp;
    std::vector<std::string> calls;
    SdkManagerTest::FakeAdNetwork* adNetwork = nullptr;
    SdkManagerTest::FakeAccountService* account = nullptr;
    Engine::Ref<Engine::GameObject> loginPanelTemplate;
};

} // namespace PersistenceTest
