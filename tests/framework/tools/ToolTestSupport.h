#pragma once
#include "../FrameworkTestSupport.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiEventSystem.h"
#include "src/CorvoStudio/Frame/02_Manager/04_Pool/PoolManager.h"

namespace ToolTest {

// A fresh world with input, tweens, the event bus and the pool manager ready, on a
// 540 x 960 screen.
class ToolFixture : public FrameworkTest::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::Input::Reset();
        Engine::UiEventSystem::Reset();
        Engine::TweenRunner::Install();
        Engine::Screen::SetSizePixels({540, 960});
        Engine::GameObject* root = Engine::GameObject::Create("GameRoot");
        root->AddComponent<CorvoStudio::Frame::_02_Manager::EventManager>()->Init();
        root->AddComponent<CorvoStudio::Frame::_02_Manager::PoolManager>()->Init();
    }
    void TearDown() override {
        Engine::TweenRunner::KillAll();
        Engine::UiEventSystem::Reset();
        Engine::Input::Reset();
        FrameworkFixture::TearDown();
    }

    // One frame whose input is what feed puts in, as the platform would deliver it.
    template <class Feed> static void FrameWithInput(Feed feed) {
        Engine::Input::BeginFrame();
        feed();
        Engine::FrameLoop::RunFrame(Engine::Time::fixedDeltaTime);
    }
};

} // namespace ToolTest
