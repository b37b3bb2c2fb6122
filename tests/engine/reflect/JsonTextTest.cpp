#include "engine/reflect/JsonText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// A long text: the board's map string is of this kind, hundreds of kilobytes of it.
std::string Long(std::string_view piece) {
    std::string text;
    while (text.size() < 10000) text += piece;
    return text;
}

// The quick path must write exactly what the library writes, for every text a record can hold.
TEST(JsonTextTest, WritesWhatTheLibraryWrites) {
    struct Case {
        const char* name;
        Json json;
    };
    const Case cases[] = {
        {"short strings only", Json{{"a", "x\"y"}, {"b", 1.5}, {"c", Json::array({true, nullptr})}}},
        {"a long map string", Json{{"$type", "MapData"}, {"HexTilePosDict", Long(R"({"id":["0,0,0_0,0,0"],)")}}},
        {"quotes, backslashes and control bytes", Json{{"t", Long("a\"b\\c\n\t\r\b\f\x02\x1f/\x7f ")}}},
        {"two long strings, nested", Json{{"o", Json{{"x", Long("one,")}, {"l", Json::array({Long("two;"), 3})}}}}},
        {"a long string that is not ASCII", Json{{"t", Long("h\xc3\xa9x ")}}},
        {"a long string as the whole document", Json(Long("[\"q\"]"))},
        {"the marker byte in a key", Json{{"k\x01", "v"}, {"t", Long("abc")}}},
        {"the marker byte in a short string", Json{{"k", "\x01" "0\x01"}, {"t", Long("abc")}}},
        {"the marker byte in a long string", Json{{"t", Long("a\x01")}, {"u", Long("b")}}},
    };
    for (const Case& c : cases)
        for (int indent : {-1, 2}) EXPECT_EQ(JsonText(c.json, indent), c.json.dump(indent)) << c.name << ", indent " << indent;
}

TEST(JsonTextTest, TextThatIsNoUtf8ThrowsAsTheLibraryDoes) {
    const Json json{{"t", Long("ok\xff")}};
    EXPECT_THROW(JsonText(json), Json::type_error);
}

} // namespace
