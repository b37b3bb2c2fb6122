/*
 * Checks what happens when phase hooks add or remove hooks while a frame is running. Hooks write
 * to a journal, and its order and length show which of them ran in which frame. The hook list
 * belongs to FrameLoop and is static, so it is reset before and after each test.
 */
#include "engine/run/FrameLoop.h"
#include "tests/engine/core/CoreTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace EngineTest;

namespace {

// Hooks that change the hook list while the hooks run.
class FrameLoopHookTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        FrameLoop::Reset();
        journal.clear();
    }
    void TearDown() override {
        // Hooks capture the fixture, so they have to be gone before it is destroyed.
        FrameLoop::Reset();
        WorldTest::TearDown();
    }
    int AddLogging(const std::string& name, FrameLoop::Phase phase = FrameLoop::Phase::FrameStart) {
        return FrameLoop::AddPhaseHook(phase, [this, name] { journal.push_back(name); });
    }
    std::vector<std::string> journal;
};

TEST_F(FrameLoopHookTest, AHookRemovedByAnEarlierOneDoesNotRunThatFrame) {
    // Captured by reference, because the id is known only after the first hook has been added. It
    // is set before any frame runs.
    int second = 0;
    FrameLoop::AddPhaseHook(FrameLoop::Phase::FrameStart, [&] {
        journal.push_back("first");
        FrameLoop::RemovePhaseHook(second);
    });
    second = AddLogging("second");
    AddLogging("third");
    FrameLoop::RunFrame(0.1);
    FrameLoop::RunFrame(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "third", "first", "third"}));
}

TEST_F(FrameLoopHookTest, HooksAddedWhileTheyRunWaitForTheirPhaseAndAHookMayRemoveItself) {
    int self = 0;
    self = FrameLoop::AddPhaseHook(FrameLoop::Phase::FrameStart, [&] {
        journal.push_back("once");
        AddLogging("next frame's start");
        // Enough new hooks to move the list while this one still runs.
        for (int i = 0; i < 16; ++i) AddLogging("end " + std::to_string(i), FrameLoop::Phase::FrameEnd);
        FrameLoop::RemovePhaseHook(self);
        journal.push_back("still running");
    });
    FrameLoop::RunFrame(0.1);
    // The 18 entries are "once", "still running" and the 16 end hooks. The new start hook is
    // absent, as its phase was already running when it was added.
    ASSERT_EQ(journal.size(), 18u);
    EXPECT_EQ(journal[1], "still running");
    EXPECT_EQ(journal[2], "end 0") << "a hook for a later phase runs in this frame";
    journal.clear();
    FrameLoop::RunFrame(0.1);
    // Now 17: the new start hook and the 16 end hooks. "once" has removed itself, so nothing
    // further is added.
    ASSERT_EQ(journal.size(), 17u);
    EXPECT_EQ(journal.front(), "next frame's start");
}

} // namespace
