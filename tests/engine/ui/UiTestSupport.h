#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>
#include <string>

namespace UiTest {

// A fresh world, input and event system per test, on a 1080 x 1920 screen.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        Engine::Time::Reset();
        Engine::Input::Reset();
        Engine::UiEventSystem::Reset();
        Engine::Screen::SetSizePixels({1080, 1920});
    }
    void TearDown() override {
        Engine::UiEventSystem::Reset();
        Engine::Input::Reset();
        Engine::World::Reset();
    }

    // A screen-space canvas without a scaler: canvas units are screen pixels.
    Engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* object = Engine::GameObject::Create(name);
        auto* canvas = object->AddComponent<Engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    // A child with a RectTransform pinned at its parent's centre.
    static Engine::RectTransform* MakeRect(const std::string& name, Engine::GameObject* parent, glm::vec2 position,
                                           glm::vec2 size) {
        auto* object = Engine::GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return rect;
    }

    static Engine::UiImage* MakeImage(const std::string& name, Engine::GameObject* parent, glm::vec2 position,
                                      glm::vec2 size) {
        return MakeRect(name, parent, position, size)->gameObject()->AddComponent<Engine::UiImage>();
    }

    static Engine::Button* MakeButton(const std::string& name, Engine::GameObject* parent, glm::vec2 position,
                                      glm::vec2 size) {
        return MakeImage(name, parent, position, size)->gameObject()->AddComponent<Engine::Button>();
    }

    // One frame of input as the platform would feed it, then the event system's turn.
    static void PointerDown(glm::vec2 pixel, int pointerId = 0) {
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerDown(pointerId, pixel);
        Engine::UiEventSystem::Process();
    }
    static void PointerUp(glm::vec2 pixel, int pointerId = 0) {
        Engine::Input::BeginFrame();
        Engine::Input::FeedPointerUp(pointerId, pixel);
        Engine::UiEventSystem::Process();
    }
    static void IdleFrame() {
        Engine::Input::BeginFrame();
        Engine::UiEventSystem::Process();
    }
    static void Tap(glm::vec2 pixel) {
        PointerDown(pixel);
        PointerUp(pixel);
        IdleFrame();
    }
};

// Centre of the 1080 x 1920 screen, where MakeRect's (0, 0) lands on an unscaled canvas.
inline glm::vec2 ScreenCenter() { return glm::vec2(Engine::Screen::sizePixels()) * 0.5f; }

} // namespace UiTest
