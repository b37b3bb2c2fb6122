/*
 * Checks two groups of CorvoExtention helpers: array comparison, and the shortcuts that hook a
 * handler into the frame. The comparison cases form a table of closures, so one parameterised test
 * body covers vectors of different element types. The hook tests bind a local counter, drive the
 * frame loop by hand and read how often the counter was called. They depend on whether a framework
 * scene has been loaded, since the shortcuts reach MonoManager through that scene.
 */
#include "FrameworkTestSupport.h"

#include "src/CorvoStudio/Tools/03_Extension/CorvoExtention.h"

#include <functional>
#include <optional>
#include <ostream>

using CorvoStudio::Frame::_01_Base::Bind;
using CorvoStudio::Tools::CorvoExtention;

namespace {

// The comparison is stored as a closure because the cases pass differently typed vectors, which
// one struct could not hold as plain fields.
struct ArrayCase {
    const char* name;
    std::function<bool()> compare;
    bool expected;
};
void PrintTo(const ArrayCase& c, std::ostream* os) {
    *os << c.name;
}

class ArraryEqualsTest : public ::testing::TestWithParam<ArrayCase> {};

TEST_P(ArraryEqualsTest, ComparesElementByElement) {
    EXPECT_EQ(GetParam().compare(), GetParam().expected);
}

const std::vector<int> kOneTwo{1, 2};
const std::vector<int> kOneTwoCopy{1, 2};
const std::vector<int> kTwoOne{2, 1};
const std::vector<int> kOneTwoThree{1, 2, 3};
const std::vector<int> kNoInts;
const std::vector<int> kNoIntsEither;
const std::vector<std::string> kNoStrings;
// Two variables with the same value 1 at different addresses, so a comparison by value and one by
// pointer give different answers.
int first = 1, second = 1;
const std::vector<const int*> kPointers{&first, nullptr};
const std::vector<const int*> kSamePointers{&first, nullptr};
const std::vector<const int*> kEqualValuesElsewhere{&second, nullptr};
// Against kPointers this differs at index 0, where null meets &first; index 1 is null on both
// sides.
const std::vector<const int*> kBothAbsent{nullptr, nullptr};
const std::vector<std::optional<std::string>> kOptional{"a", std::nullopt};
const std::vector<std::optional<std::string>> kOptionalCopy{"a", std::nullopt};
const std::vector<std::optional<std::string>> kOptionalFilled{"a", "b"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ArraryEqualsTest,
    ::testing::Values(
        ArrayCase{"SameNumbersInOrder", [] { return CorvoExtention::ArraryEquals(&kOneTwo, &kOneTwoCopy); },
                  true},
        ArrayCase{"SameNumbersSwapped", [] { return CorvoExtention::ArraryEquals(&kOneTwo, &kTwoOne); },
                  false},
        ArrayCase{"DifferentLengths", [] { return CorvoExtention::ArraryEquals(&kOneTwo, &kOneTwoThree); },
                  false},
        ArrayCase{"BothEmptySameType", [] { return CorvoExtention::ArraryEquals(&kNoInts, &kNoIntsEither); },
                  true},
        ArrayCase{"EmptyOfAnotherType", [] { return CorvoExtention::ArraryEquals(&kNoInts, &kNoStrings); },
                  false},
        ArrayCase{"OtherAbsent",
                  [] {
                      // The cast keeps the vector type on the null argument; a bare nullptr
                      // carries no element type.
                      return CorvoExtention::ArraryEquals(&kOneTwo,
                                                          static_cast<const std::vector<int>*>(nullptr));
                  },
                  false},
        ArrayCase{"BothAbsent",
                  [] {
                      // Two null arrays compare unequal, whereas two empty vectors of one type
                      // compare equal.
                      return CorvoExtention::ArraryEquals(static_cast<const std::vector<int>*>(nullptr),
                                                          static_cast<const std::vector<int>*>(nullptr));
                  },
                  false},
        ArrayCase{"SameObjectsByIdentity",
                  [] { return CorvoExtention::ArraryEquals(&kPointers, &kSamePointers); }, true},
        ArrayCase{"EqualValuesInOtherObjects",
                  [] { return CorvoExtention::ArraryEquals(&kPointers, &kEqualValuesElsewhere); }, false},
        ArrayCase{"AbsentMeetsPresent", [] { return CorvoExtention::ArraryEquals(&kPointers, &kBothAbsent); },
                  false},
        ArrayCase{"AbsentElementsMatch",
                  [] { return CorvoExtention::ArraryEquals(&kOptional, &kOptionalCopy); }, true},
        ArrayCase{"AbsentAgainstValue",
                  [] { return CorvoExtention::ArraryEquals(&kOptional, &kOptionalFilled); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Counter {
    int calls = 0;
    void Tick() { ++calls; }
};

class FrameHookShortcutTest : public FrameworkTest::FrameworkFixture {};

TEST_F(FrameHookShortcutTest, AddAndRemoveGoThroughMonoManager) {
    FrameworkTest::LoadFrameworkScene();
    Counter update, late, fixed;
    CorvoExtention::AddUpdate(Bind<&Counter::Tick>(&update));
    CorvoExtention::AddLateUpdate(Bind<&Counter::Tick>(&late));
    CorvoExtention::AddFixedUpdate(Bind<&Counter::Tick>(&fixed));
    // RunFrames passes the fixed step as the frame time, so the fixed hook advances in step with
    // the other two and reaches 2 as well.
    RunFrames(2);
    // Removal binds a new handler to the same method and object, so it depends on handlers
    // matching by target and not by being the same instance.
    CorvoExtention::RemoveUpdate(Bind<&Counter::Tick>(&update));
    CorvoExtention::RemoveLateUpdate(Bind<&Counter::Tick>(&late));
    CorvoExtention::RemoveFixedUpdate(Bind<&Counter::Tick>(&fixed));
    // Two further frames after removal must leave the counts at 2; a hook still listed would reach
    // 4.
    RunFrames(2);
    EXPECT_EQ(update.calls, 2);
    EXPECT_EQ(late.calls, 2);
    EXPECT_EQ(fixed.calls, 2);
}

TEST_F(FrameHookShortcutTest, AddingBeforeMonoManagerExistsIsReportedAndHarmless) {
    Counter counter;
    Engine::ScopedLogCapture log;
    CorvoExtention::AddUpdate(Bind<&Counter::Tick>(&counter));
    CorvoExtention::RemoveUpdate(Bind<&Counter::Tick>(&counter));
    // The add logs one error and the remove adds none, so the count over both calls is 1.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AddUpdate before MonoManager is initialised"));
    // Loading the scene afterwards shows that the early add was dropped and not queued: a frame
    // with MonoManager present leaves the counter at 0.
    FrameworkTest::LoadFrameworkScene();
    RunFrames(1);
    EXPECT_EQ(counter.calls, 0);
}

} // namespace
