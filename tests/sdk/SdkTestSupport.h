#pragma once
#include "engine/assets/AssetDatabase.h"
#include "engine/automation/EngineReset.h"
#include "engine/automation/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/run/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "sdk/SdkTypes.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace SdkTest {

// A fresh engine with the UI and SDK types, per test.
class SdkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResetEngineState();
        Engine::RegisterEngineTypes();
        Sdk::RegisterSdkTypes();
    }
    void TearDown() override { Engine::ResetEngineState(); }

    // Runs frames (each draining the main-thread queue) until done() holds or twenty real
    // seconds pass; false on time-out.
    static bool RunFramesUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Engine::FrameLoop::RunFrame(Engine::Time::fixedDeltaTime);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Engine::FrameLoop::RunFrame(Engine::Time::fixedDeltaTime);
    }

    // Clicks the button at path as a player would; fails the test when there is none.
    static void Click(const std::string& path) {
        Engine::GameObject* object = Engine::GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        Engine::Button* button = object->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
};

} // namespace SdkTest
