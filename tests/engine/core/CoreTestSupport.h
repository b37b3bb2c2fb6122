#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace EngineTest {

// A fresh world per test.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Reset();
        Engine::Time::Reset();
    }
    void TearDown() override { Engine::World::Reset(); }
};

// Writes "label.Hook" into a shared journal for each lifecycle hook.
class Recorder : public Engine::Behaviour {
public:
    static inline std::vector<std::string> journal;
    std::string label;
    // The label comes with construction: Awake already runs inside AddComponent.
    explicit Recorder(std::string label = "?") : label(std::move(label)) {}

    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

// Runs the per-frame steps of the object model in frame order.
inline void StepFrame(double seconds = 0.02) {
    Engine::Time::BeginFrame(seconds);
    Engine::World::RunPendingStarts();
    while (Engine::Time::ConsumeFixedStep()) Engine::World::RunFixedUpdate();
    Engine::World::RunUpdate();
    Engine::World::RunLateUpdate();
    Engine::World::FlushDestroys();
}

} // namespace EngineTest
