/*
 * Checks a lookup that returns the manager once it is initialised, and otherwise returns null and
 * logs a single error naming the caller, the missing type and the consequence.
 */
#include "FrameworkTestSupport.h"

#include "src/CorvoStudio/Frame/01_Base/01_Singleton/Require.h"

using CorvoStudio::Frame::_01_Base::Require;
using CorvoStudio::Frame::_02_Manager::EventManager;

namespace {

class RequireTest : public FrameworkTest::FrameworkFixture {};

TEST_F(RequireTest, GivesThePublishedManagerOrSaysOnceWhatStopsWorking) {
    {
        Engine::ScopedLogCapture log;
        EXPECT_EQ(Require<EventManager>("Spinner", "it never turns"), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].first, Engine::LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].second, "Spinner: no EventManager; it never turns");
    }
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<EventManager>();
    bus->Init();
    // Opened after Init, so the capture holds nothing but what the successful lookup logs.
    Engine::ScopedLogCapture log;
    EXPECT_EQ(Require<EventManager>("Spinner", "it never turns"), bus);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
