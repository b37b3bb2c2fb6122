#pragma once
#include "../FrameworkTestSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/CorvoStudio/Frame/02_Manager/06_Localization/LocalizationManager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace LocalizationTest {

// Keeps the warning and error lines logged while it lives.
class LogCapture {
public:
    LogCapture() {
        sinkId_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view message) {
            if (level >= Engine::LogLevel::Warning) lines.emplace_back(message);
        });
    }
    ~LogCapture() { Engine::Log::RemoveSink(sinkId_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Has(std::string_view part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int sinkId_ = 0;
};

// A live root with the event bus and the localisation manager, both initialised, and an
// asset folder of the test's own (written with Write) unless the game's is asked for.
class LocalizationFixture : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        assetRoot = std::filesystem::temp_directory_path() / ("hexvale-l10n-" + std::to_string(::getpid()));
        std::filesystem::remove_all(assetRoot);
        Engine::AssetDatabase::Reset();
        Engine::AssetDatabase::SetRoot(assetRoot);
        Engine::GameObject* root = Engine::GameObject::Create("GameRoot");
        root->AddComponent<CorvoStudio::Frame::_02_Manager::EventManager>()->Init();
        manager = root->AddComponent<CorvoStudio::Frame::_02_Manager::LocalizationManager>();
        manager->Init();
    }
    void TearDown() override {
        Engine::AssetDatabase::Reset();
        FrameworkFixture::TearDown();
        std::filesystem::remove_all(assetRoot);
    }

    // The game's own asset folder, the default one.
    static void UseGameAssets() {
        Engine::AssetDatabase::Reset();
        Engine::AssetDatabase::SetRoot({});
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((assetRoot / path).parent_path());
        std::ofstream(assetRoot / path) << text;
    }

    // A label on a screen-space canvas.
    static Engine::Text* MakeLabel(const std::string& name) {
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
        return Engine::GameObject::Create(name, canvas->transform())->AddComponent<Engine::Text>();
    }

    std::filesystem::path assetRoot;
    CorvoStudio::Frame::_02_Manager::LocalizationManager* manager = nullptr;
};

} // namespace LocalizationTest
