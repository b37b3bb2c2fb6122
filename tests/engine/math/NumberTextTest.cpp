/*
 * Checks the conversion between floating-point numbers and text: a seven-digit form for reading, a
 * JSON form that must restore the same float, and a parser that takes a text whole or not at all.
 * Tables fix the exact spelling and the refusals, and a round trip ties the JSON writer to the
 * parser. A fixture changes the process locale to show that the text does not follow it. The last
 * tests compare the lower-level character routines with the results and conventions of the
 * standard library.
 */
#include "engine/math/NumberText.h"
#include "tests/RowName.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <locale>

using namespace Engine;

namespace {

// One value with its two spellings. They part where seven digits are too few: 1/3 is "0.3333333"
// in general7, which reads back as a neighbouring float, so json needs "0.333333343". The json
// form also keeps the sign of -0 and adds ".0" to whole numbers written without an exponent.
struct FormatCase {
    float value;
    const char* general7;
    const char* json;
};

class NumberFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatTest, WritesBothForms) {
    EXPECT_EQ(FormatGeneral7(GetParam().value), GetParam().general7);
    EXPECT_EQ(FormatJsonFloat(GetParam().value), GetParam().json);
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, NumberFormatTest,
    ::testing::Values(
        FormatCase{0.0f, "0", "0.0"}, FormatCase{-0.0f, "0", "-0.0"}, FormatCase{1.5f, "1.5", "1.5"},
        FormatCase{300.0f, "300", "300.0"}, FormatCase{-0.8660254f, "-0.8660254", "-0.8660254"},
        FormatCase{0.1f, "0.1", "0.1"}, FormatCase{1.0f / 3.0f, "0.3333333", "0.333333343"},
        FormatCase{0.0001f, "0.0001", "0.0001"}, FormatCase{0.00001f, "1E-05", "1E-05"},
        FormatCase{1234567.0f, "1234567", "1234567.0"}, FormatCase{12345678.0f, "1.234568E+07", "12345678.0"},
        FormatCase{1e10f, "1E+10", "1E+10"}, FormatCase{-2.5e-20f, "-2.5E-20", "-2.5E-20"},
        FormatCase{std::numeric_limits<float>::max(), "3.402823E+38", "3.40282347E+38"},
        FormatCase{kInfinity, "Infinity", "Infinity"}, FormatCase{-kInfinity, "-Infinity", "-Infinity"},
        FormatCase{std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN"}),
    [](const auto& info) { return TestRows::RowName(info.param.json); });

TEST(NumberTextTest, TileCoordinatesAtNegativeZeroReadAsZero) {
    const float x = -0.0f;
    // Multiplying -0 by a positive number keeps its sign, so the third term is a computed negative
    // zero rather than a literal one.
    EXPECT_EQ(FormatGeneral7(x) + "," + FormatGeneral7(0.0f) + "," + FormatGeneral7(-0.0f * 3.0f), "0,0,0");
}

TEST(NumberTextTest, JsonTextReadsBackBitForBit) {
    // A spread of awkward values: thirds, subnormals, powers of two, neighbours of round numbers.
    const float values[] = {1.0f / 3.0f,
                            2.0f / 3.0f,
                            0.1f,
                            0.2f,
                            0.7f,
                            16777217.0f,
                            1e-40f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::nextafter(1.0f, 2.0f),
                            std::nextafter(100.0f, 0.0f),
                            -123.456f,
                            65504.0f};
    for (float value : values) {
        const std::string text = FormatJsonFloat(value);
        const auto back = ParseFloatInvariant(text);
        // Must be an ASSERT: the next check dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(back.has_value()) << text;
        // Bits are compared because == would take -0 for 0. Seven digits would fail here: the
        // float just below 100 would print as 100, while nine digits give 99.9999924.
        EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(value)) << text;
        EXPECT_LE(text.size(), 16u) << text;
    }
}

// Comma decimal point and dot grouping, as many European locales have.
class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character's value is the group size, so this is the byte 3 and not the digit '3'. With
    // these rules a stream writes 1234.5 as "1.234,5".
    std::string do_grouping() const override { return "\3"; }
};

// Puts a comma-decimal locale in place for streams (always) and for the C library (when the
// machine has one installed), and restores the classic locale afterwards.
class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The new locale takes ownership of the facet and deletes it with its last user, so there
        // is no delete here.
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        // A locale combined with a custom facet has no name, so the C library cannot be relied on
        // to follow it and is switched separately. setlocale returns null and changes nothing if
        // the locale is not installed.
        hasCLocale_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    // Both settings belong to the whole process; left in place, they would carry over into tests
    // that run later.
    void TearDown() override {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_NUMERIC, "C");
    }
    bool hasCLocale_ = false;
};

TEST_F(CommaLocaleTest, TextIgnoresTheProcessLocale) {
    EXPECT_EQ(FormatGeneral7(1234.5f), "1234.5");
    EXPECT_EQ(FormatGeneral7(1234567.0f), "1234567");
    EXPECT_EQ(FormatJsonFloat(0.25f), "0.25");
    EXPECT_EQ(ParseFloatInvariant("0.25"), 0.25f);
    // A parser following the locale would return 0.25 here, and one that stopped at the comma
    // would return 0.
    EXPECT_EQ(ParseFloatInvariant("0,25"), std::nullopt);
    if (!hasCLocale_) {
        std::cout << "note: no comma-decimal C locale installed; checked the stream locale only\n";
    }
}

// An empty expected value means the text must be refused. A NaN row could not pass, since NaN
// never equals itself.
struct ParseCase {
    const char* text;
    std::optional<float> expected;
};

class ParseFloatTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFloatTest, AcceptsOnlyWholeNumbers) {
    EXPECT_EQ(ParseFloatInvariant(GetParam().text), GetParam().expected) << GetParam().text;
}

// Range is judged on the value, not on the exponent alone: "1e50" overflows and "1e-50" would
// vanish to zero, so both are refused, yet "1e-40" fits as a subnormal and "0e500" is simply zero.
// One leading plus is allowed, but spaces, hex and trailing characters are not.
INSTANTIATE_TEST_SUITE_P(Texts, ParseFloatTest,
                         ::testing::Values(ParseCase{"3", 3.0f}, ParseCase{"-0.5", -0.5f},
                                           ParseCase{"1E-05", 0.00001f},
                                           ParseCase{"1.234568E+07", 12345680.0f},
                                           ParseCase{"+2.5e3", 2500.0f}, ParseCase{".5", 0.5f},
                                           ParseCase{"0.333333343", 1.0f / 3.0f},
                                           ParseCase{"-Infinity", -kInfinity}, ParseCase{"", std::nullopt},
                                           ParseCase{"abc", std::nullopt}, ParseCase{"1.5x", std::nullopt},
                                           ParseCase{" 1", std::nullopt}, ParseCase{"1 ", std::nullopt},
                                           ParseCase{"1,5", std::nullopt}, ParseCase{"+-1", std::nullopt},
                                           ParseCase{"+", std::nullopt}, ParseCase{"--1", std::nullopt},
                                           ParseCase{"1e50", std::nullopt}, ParseCase{"0x10", std::nullopt},
                                           ParseCase{"-1e39", std::nullopt}, ParseCase{"1e-50", std::nullopt},
                                           ParseCase{"1e-40", 1e-40f}, ParseCase{"0e500", 0.0f},
                                           ParseCase{"0.000", 0.0f}, ParseCase{"3.4028235e38", 3.4028235e38f}),
                         [](const auto& info) { return TestRows::RowName(info.param.text); });

// Doubles past their range are refused and leave the value alone, as std::from_chars does;
// the longest number is taken and the rest left for the caller.
TEST(FloatFromCharsTest, ReadsDoublesAndRefusesTheOutOfRange) {
    // A default std::errc means success. used counts the characters consumed: an out-of-range
    // number is still consumed whole, as the 5 for "1e309" shows, while invalid text consumes
    // none. Unlike ParseFloatInvariant, this routine refuses a leading plus.
    struct Row {
        std::string_view text;
        std::errc error;
        double value;
        size_t used;
    };
    const Row rows[] = {
        {"0.1", std::errc(), 0.1, 3},
        {"1.7976931348623157e308", std::errc(), 1.7976931348623157e308, 22},
        {"1e309", std::errc::result_out_of_range, -1.0, 5},
        {"1e-400", std::errc::result_out_of_range, -1.0, 6},
        {"-inf", std::errc(), -std::numeric_limits<double>::infinity(), 4},
        {"2.5;", std::errc(), 2.5, 3},
        {"+1", std::errc::invalid_argument, -1.0, 0},
    };
    for (const Row& row : rows) {
        // No successful row expects -1, so a refusal that still wrote 0 or infinity would show up.
        double value = -1.0;
        const auto result = FloatFromChars(row.text.data(), row.text.data() + row.text.size(), value);
        EXPECT_EQ(result.ec, row.error) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
        EXPECT_EQ(static_cast<size_t>(result.ptr - row.text.data()), row.used) << row.text;
    }
}

} // namespace

namespace {

// Where the standard library has no floating-point to_chars (the browser build), FloatToChars
// prints through snprintf; here it must write what std::to_chars writes.
TEST(PrintfCharsTest, WritesWhatStdToCharsWrites) {
    const float floats[] = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 100.0f, 123456790.0f, 1e30f, 1e-30f, 0.00001f,
                            -2.5f, 3.4028235e38f, 1.4e-45f, 1234567.0f, 16777216.0f, 0.3f, 1e7f};
    // The shortest form also has to choose its notation by length: 100 stays "100" because "1e+02"
    // is longer, while 1e7 becomes "1e+07" instead of eight digits.
    for (const float value : floats) {
        char expected[64];
        char actual[64];
        const auto want = std::to_chars(expected, expected + sizeof expected, value);
        const auto got = Engine::PrintfChars::Shortest(actual, actual + sizeof actual, value);
        // to_chars writes no terminating null, so the strings are built from the returned end
        // pointers.
        EXPECT_EQ(std::string(actual, got.ptr), std::string(expected, want.ptr)) << value;
        // One digit forces heavy rounding, 123456790 giving "1e+08"; nine digits expose the
        // float's real value, 0.1 giving "0.100000001".
        for (const int precision : {1, 7, 9}) {
            const auto wantGeneral = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::general, precision);
            const auto gotGeneral = Engine::PrintfChars::General(actual, actual + sizeof actual, value, precision);
            EXPECT_EQ(std::string(actual, gotGeneral.ptr), std::string(expected, wantGeneral.ptr)) << value << " at " << precision;
        }
    }
    const double doubles[] = {0.1, 1.5e-7, 1.0 / 3.0, 1e300, -4.9e-324, 123456789012345678.0, 2.0};
    for (const double value : doubles) {
        char expected[64];
        char actual[64];
        // The scientific format keeps an exponent even where it is not needed, with at least two
        // digits: 2.0 becomes "2e+00" and 1e300 becomes "1e+300".
        const auto want = std::to_chars(expected, expected + sizeof expected, value, std::chars_format::scientific);
        const auto got = Engine::PrintfChars::ShortestScientific(actual, actual + sizeof actual, value);
        EXPECT_EQ(std::string(actual, got.ptr), std::string(expected, want.ptr)) << value;
    }
}

} // namespace
