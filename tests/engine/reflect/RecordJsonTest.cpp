/*
 * Writes a Progress record as JSON text and reads it back, checking equality, the exact layout of
 * the text, refusal of bad input and the defaults of absent fields. The tests share one filled
 * record, which serves as the source to write and as the state that a failed read must preserve.
 */
#include "ReflectTestTypes.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace EngineTest;

namespace {

// Each field of Progress differs from its default (tiles is 12, not 36), so a field lost in
// writing or reading breaks the equality.
Progress FilledProgress() {
    Progress progress;
    progress.tiles = 12;
    progress.volume = 0.3f;
    progress.favourite = Terrain::River;
    progress.boosters = {{"107", 3}, {"108", 0}};
    progress.placements = {{"b", {"0,0,0_0,120,0", "1,0,0_0,0,0"}}, {"a", {}}};
    progress.best = 42;
    progress.camera = {0.0f, 9.0f, -7.5f};
    return progress;
}

TEST(RecordJsonTest, RoundTripGivesAnEqualRecord) {
    const Progress original = FilledProgress();
    Progress read;
    std::string error;
    ASSERT_TRUE(ReadRecordJson(WriteRecordJson(original), read, error)) << error;
    EXPECT_EQ(read, original);
}

TEST(RecordJsonTest, TextNamesTheTypeAndEveryFieldInOrder) {
    const std::string text = WriteRecordJson(FilledProgress());
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test. River is written as its number, 2, counting from House as 0.
    EXPECT_EQ(text.rfind(R"({"$type":"Progress","tiles":12,"volume":0.3,"favourite":2,"boosters":[{"$type":"Booster")", 0), 0u)
        << text;
    EXPECT_NE(text.find(R"("best":42,"camera":[0.0,9.0,-7.5])"), std::string::npos) << text;
}

TEST(RecordJsonTest, BadTextIsRefusedAndLeavesTheRecordAlone) {
    struct Case {
        const char* text;
        const char* errorPart;
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"$type\":\"Progress\",\"tiles\":", "not valid JSON"},
        {"\xff\xfe garbage", "not valid JSON"},
        {R"({"$type":"Booster","id":"x"})", "not a Progress"},
        {R"({"tiles":3})", "names no record type"},
        {R"({"$type":"Progress","tiles":"many"})", "field tiles"},
        {R"({"$type":"Progress","boosters":[{"$type":"Booster","count":1.5}]})", "item 0"},
        {R"([1,2,3])", "expected an object"},
    };
    for (const Case& c : cases) {
        // The record starts filled, so a reader that reset or partly overwrote it before failing
        // would be caught below.
        Progress record = FilledProgress();
        std::string error;
        EXPECT_FALSE(ReadRecordJson(c.text, record, error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(record, FilledProgress()) << c.text;
    }
}

TEST(RecordJsonTest, MissingFieldsKeepTheirDefaults) {
    Progress read;
    std::string error;
    ASSERT_TRUE(ReadRecordJson(R"({"$type":"Progress","tiles":5})", read, error)) << error;
    Progress expected;
    expected.tiles = 5;
    EXPECT_EQ(read, expected);
}

} // namespace
