#include "engine/reflect/JsonText.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// A long text: the board's map string is of this kind, hundreds of kilobytes of it.
std::string Long(std::string_view piece) {
    std::string text;
    while (text.size() < 10000)
        text += piece;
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
        {"a long map string",
         Json{{"$type", "MapData"}, {"HexTilePosDict", Long(R"({"id":["0,0,0_0,0,0"],)")}}},
        {"quotes, backslashes and control bytes", Json{{"t", Long("a\"b\\c\n\t\r\b\f\x02\x1f/\x7f ")}}},
        {"two long strings, nested",
         Json{{"o", Json{{"x", Long("one,")}, {"l", Json::array({Long("two;"), 3})}}}}},
        {"a long string that is not ASCII", Json{{"t", Long("h\xc3\xa9x ")}}},
        {"a long string as the whole document", Json(Long("[\"q\"]"))},
        {"the marker byte in a key", Json{{"k\x01", "v"}, {"t", Long("abc")}}},
        {"the marker byte in a short string", Json{{"k", std::string("\x01") + "0\x01"}, {"t", Long("abc")}}},
        {"the marker byte in a long string", Json{{"t", Long("a\x01")}, {"u", Long("b")}}},
    };
    for (const Case& c : cases)
        for (int indent : {-1, 2})
            EXPECT_EQ(JsonText(c.json, indent), c.json.dump(indent)) << c.name << ", indent " << indent;
}

// An offered literal is written as given for an equal text, and only for one. The offer below
// spells its quotes \u0022, which the library never writes, so the output shows whose it is.
TEST(JsonTextTest, AnOfferedLiteralStandsForAnEqualTextOnly) {
    const std::string text = Long("\"0,0,0_0,0,0\",");
    std::string offered = "\"";
    for (const char c : text)
        offered += c == '"' ? std::string("\\u0022") : std::string(1, c);
    offered += '"';
    OfferLiteral(text, offered);

    EXPECT_EQ(JsonText(Json{{"t", text}}), "{\"t\":" + offered + "}");
    const Json changed{{"t", text + "1"}};
    EXPECT_EQ(JsonText(changed), changed.dump()) << "a text one byte longer";
    std::string sameSize = text;
    sameSize[sameSize.size() / 2] = '9';
    const Json sameLength{{"t", sameSize}};
    EXPECT_EQ(JsonText(sameLength), sameLength.dump()) << "a text of the same length";
    OfferLiteral("", "\"\"");
}

TEST(JsonTextTest, TextThatIsNoUtf8ThrowsAsTheLibraryDoes) {
    const Json json{{"t", Long("ok\xff")}};
    EXPECT_THROW(JsonText(json), Json::type_error);
}

} // namespace
