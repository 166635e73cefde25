// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/number_text.h"
#include "comma_locale.h"
#include "store/number_reading.h"

namespace silinder {
namespace {

// Checks the conversions between doubles and text in both directions: lenient and strict reading,
// and fifteen-digit, shortest, fixed-decimal and moment texts. Hand-written tables pin the edge
// cases, while seeded random values are either read back or compared with std::from_chars and
// std::to_chars as references. The two tables for TextToNumber and FileNumberText sit behind
// helper functions, so the last test can run them a second time under a locale whose decimal sign
// is a comma. That second run has meaning only once the locale is known to be in force, which the
// test establishes first.
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of the reading table. The result must equal the value exactly, so digits past the range
// of double expect an infinity and text without a usable number expects 0.
struct ValCase {
    std::string_view text;
    double value;
};

// clang-format off
constexpr ValCase kValCases[] = {
    {"12.5", 12.5},   {"12,5", 12},     {"1 2", 12},       {"2e2", 200},      {"-7", -7},
    {"abc", 0},       {"", 0},          {"   ", 0},        {"500", 500},      {" 500", 500},
    {"\t5\t0 0", 500}, {"+3", 3},       {"- 3", -3},       {".5", 0.5},       {"-.5", -0.5},
    {"5.", 5},        {".", 0},         {"-", 0},          {"+", 0},          {"1e", 1},
    {"1e+", 1},       {"1E-2", 0.01},   {"1e 2", 100},     {"2.5E+3x", 2500}, {"12abc", 12},
    {"1.2.3", 1.2},   {"--1", 0},       {"0x10", 0},       {"1e400", kInf},   {"-1e400", -kInf},
    {"1e-400", 0},    {"0e999999", 0},  {"007", 7},        {"1,5e3", 1},      {"\xd9\xa3", 0},
    {"3\x00" "4", 3}, {"1e99999999999999999999", kInf},    {"0.000000000000000000001e21", 1},
};
// clang-format on

void expectValCases()
{
    for (const ValCase& c : kValCases) {
        SCOPED_TRACE(std::string(c.text));
        // Compared with ==, under which -0.0 equals 0, so the sign of a zero result is not checked
        // here. EXPECT rather than ASSERT lets the remaining rows run after a failure.
        EXPECT_EQ(TextToNumber(c.text), c.value);
    }
}

TEST(Val, TextToNumber) { expectValCases(); }

TEST(Val, VeryLongDigitRuns)
{
    // 400 nines are about 1e400, past the largest double of about 1.8e308.
    EXPECT_EQ(TextToNumber(std::string(400, '9')), kInf);
    // This is 1e-401, far below the smallest subnormal of about 4.9e-324, so it reads as zero.
    EXPECT_EQ(TextToNumber("0." + std::string(400, '0') + "1"), 0);
    EXPECT_EQ(TextToNumber("1" + std::string(300, '0')), 1e300);
    // Leading zeros add neither magnitude nor significant digits, however many there are.
    EXPECT_EQ(TextToNumber(std::string(10000, '0') + "42"), 42);
}

// One row of the writing table: at most 15 significant digits, in plain notation for 1e20 and
// 1e-20 but with an exponent for 1e21 and 1.5e-21. The largest double would round to
// 1.79769313486232E+308, which reads back as infinity, so its row expects the last digit rounded
// down.
struct TextCase {
    double value;
    std::string_view text;
};

// clang-format off
constexpr TextCase kTextCases[] = {
    {500, "500"},          {12.5, "12.5"},      {600, "600"},         {0.5, "0.5"},
    {-3, "-3"},            {1e-7, "0.0000001"}, {1e20, "100000000000000000000"},
    {0, "0"},              {-0.0, "0"},         {-0.25, "-0.25"},     {0.1, "0.1"},
    {1.0 / 3, "0.333333333333333"},             {2.0 / 3, "0.666666666666667"},
    {123456789012345678.0, "123456789012346000"}, {1e21, "1E+21"},  {1.5e-21, "1.5E-21"},
    {1e-20, "0.00000000000000000001"},          {-2.5e300, "-2.5E+300"},
    {kInf, "inf"},         {-kInf, "-inf"},
    {1.7976931348623157e308, "1.79769313486231E+308"},  // rounding up would overflow
    {-1.797693134862315e308, "-1.79769313486231E+308"},
};
// clang-format on

void expectTextCases()
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FileNumberText(c.value), c.text);
    }
}

TEST(NumberText, NumberToText) { expectTextCases(); }

// A decimal of up to 15 significant digits survives the trip through a double. Writing v with 15
// digits therefore gives back the decimal it was read from, and reading that again must give the
// same double.
TEST(NumberText, FifteenDigitValuesReadBackUnchanged)
{
    std::mt19937_64 rng(20261222);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-25, 25);
    for (int i = 0; i < 20000; ++i) {
        // A random value rounded to 15 significant digits.
        char buf[64];
        const double raw = mantissa(rng) * std::pow(10.0, exponent(rng));
        // Precision 14 counts the digits after the point; with the one before it that makes 15.
        // to_chars writes no terminator, so the text's length comes from the returned end.
        const auto end = std::to_chars(buf, buf + sizeof buf, raw, std::chars_format::scientific, 14).ptr;
        const double v = TextToNumber(std::string_view(buf, end - buf)) * (i % 2 ? -1 : 1);
        ASSERT_EQ(TextToNumber(FileNumberText(v)), v) << FileNumberText(v);
    }
}

TEST(NumberText, AnyDoubleReadsBackWithinFifteenDigits)
{
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::bit_cast<double>(rng());
        // NaN and the infinities have no distance to measure, so bit patterns that give them are
        // passed over.
        if (!std::isfinite(v))
            continue;
        const double back = TextToNumber(FileNumberText(v));
        // Rounding to 15 digits moves a value by at most half a unit of the last digit, relatively
        // 5e-15 when the leading digits are near 1.0. Reading back adds about 1.1e-16 more, which
        // 5.2e-15 still covers.
        ASSERT_NEAR(back, v, std::fabs(v) * 5.2e-15) << FileNumberText(v);
    }
}

// A cell is read to the same bits whichever way it is converted: the short
// decimals that are read exactly, and every other cell through from_chars.
TEST(ParseNumber, SameBitsAsTheStandardConversion)
{
    // The reference reading. It takes off the minus sign and negates the result, so "-0" becomes
    // -0.0.
    const auto standard = [](std::string_view text) {
        const bool negative = !text.empty() && text.front() == '-';
        if (negative)
            text.remove_prefix(1);
        double v = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole cell must be consumed, or the reference would stand for only part of it. An
        // ASSERT cannot be used here, because it returns without a value and this lambda returns a
        // double.
        EXPECT_TRUE(res.ec == std::errc() && res.ptr == text.data() + text.size()) << text;
        return negative ? -v : v;
    };
    for (const std::string_view cell :
         {"0", "-0", "500", "112.5", "0.1", ".5", "5.", "-0.75", "007", "0.000000000000001", "999999999999999",
          "99999999999999.9", "1000000000000000", "0.30000000000000004", "123456789012345678",
          "2.2250738585072014e-308", "1e22", "4.35", "3.14159265358979"}) {
        const auto got = ParseNumber(cell);
        ASSERT_TRUE(got) << cell;
        // Comparing bits tells -0.0 from 0.0, which == would not.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(standard(cell))) << cell;
    }
    std::mt19937_64 rng(20261222);
    // The point goes in front of digit number `at`. With n = 3 and at = 1 the cell looks like
    // 4.27, with at = 0 like .427; -1 or anything from n upwards leaves it out. A digit follows
    // every point, so no cell is a point alone.
    std::uniform_int_distribution<int> digits(1, 17), point(-1, 17);
    for (int i = 0; i < 200000; ++i) {
        std::string cell = i % 3 == 0 ? "-" : "";
        const int n = digits(rng), at = point(rng);
        for (int k = 0; k < n; ++k) {
            if (k == at)
                cell += '.';
            cell += static_cast<char>('0' + rng() % 10);
        }
        const auto got = ParseNumber(cell);
        ASSERT_TRUE(got) << cell;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(standard(cell))) << cell;
    }
}

TEST(FixedText, FixedDecimalsWithoutANegativeZero)
{
    struct Case {
        double v;
        int decimals;
        std::string_view text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Only the first row names Case, which is enough to deduce the element type. 1.005 is stored
    // slightly below its decimal value and so gives 1.00. The minus sign depends on the rounded
    // text: -0.004 loses it, -0.006 keeps it as -0.01.
    for (const Case c : {Case{1.005, 2, "1.00"},
                         {-12.345, 1, "-12.3"},
                         {-0.004, 2, "0.00"},
                         {-0.0, 3, "0.000"},
                         {-0.006, 2, "-0.01"},
                         {2.5, 0, "2"},
                         {-0.4, 0, "0"},
                         {1e21, 1, "1000000000000000000000.0"},
                         {-inf, 2, "-inf"}}) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(FixedText(c.v, c.decimals), c.text);
    }
}

// The reference: the shortest text std::to_chars writes.
std::string standardShortest(double v)
{
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The shortest and the fixed texts are written without std::to_chars where
// they can be (Dragonbox's digits, exact integer rounding); std::to_chars is
// the reference they must match byte for byte: the exponent form's choice,
// the exact value of a large integer in the fixed form, ties to even,
// subnormals, and no minus sign on a fixed zero.
TEST(NumberText, SameTextAsTheStandardConversion)
{
    // The largest double has 309 digits before the point, so 400 characters hold it with sign,
    // point and six decimals.
    const auto standardFixed = [](double v, int decimals) {
        char buf[400];
        std::string text(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr);
        // The sign is dropped when only zeros and the point follow it: -0.04 to one decimal is
        // "-0.0" and becomes "0.0", while "-0.1" stays.
        if (text.size() > 1 && text.front() == '-' && text.find_first_not_of("0.", 1) == std::string::npos)
            text.erase(0, 1);
        return text;
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  0.1,
                                  1e-5,
                                  1e-4,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e21,
                                  1e22,
                                  1e23,
                                  100,
                                  1234567,
                                  0.5,
                                  0.125,
                                  2.5,
                                  -2.5,
                                  0.05,
                                  0.25,
                                  1.005,
                                  0x1p53,
                                  0x1p53 + 2,
                                  123456789012345680.0,
                                  0x1p50,
                                  0x1p-60,
                                  0x1p-61,
                                  5e-324,
                                  1.7976931348623157e308,
                                  -1e300,
                                  kInf,
                                  -kInf,
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 rng(20261225);
    for (int i = 0; i < 400000; ++i) {
        double v = 0;
        switch (i % 5) {
        case 0:  // any bits
            v = std::bit_cast<double>(rng());
            break;
        case 1:  // short decimals, as inputs are
            v = static_cast<double>(rng() % 100000000) / std::pow(10.0, static_cast<int>(rng() % 12));
            break;
        case 2:  // results of a section
            v = std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
            break;
        case 3:  // eighths and their neighbours: exact ties at 1 and 2 decimals
            // The cast to a signed type comes before the subtraction, which would otherwise wrap
            // around for the lower half. 1/8 is a tie at two decimals and goes to 0.12, 3/8 to
            // 0.38.
            v = static_cast<double>(static_cast<std::int64_t>(rng() % 2000000) - 1000000) / 8;
            break;
        default:  // every binary exponent, integers near 2^53 among them
            // The shift leaves 53 bits, which a double holds exactly. The exponents run from -1130
            // to 1069, so the results also reach subnormals, zero and infinity.
            v = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 2200) - 1130);
            break;
        }
        values.push_back(v);
    }
    for (const double v : values) {
        ASSERT_EQ(ShortestText(v), standardShortest(v)) << std::hexfloat << v;
        // Infinities and NaN are compared in the shortest form only.
        if (!std::isfinite(v))
            continue;
        for (int d = 0; d <= 6; ++d)
            ASSERT_EQ(FixedText(v, d), standardFixed(v, d)) << std::hexfloat << v << " to " << d;
    }
}

// The digits are written eight at a time by one multiplication a group (its
// error bound is in number_text.cpp): every 97th group of 0 … 10^8 - 1 and
// the groups at the edges, as the last eight of nine digits and as the first
// eight of sixteen, the same as std::to_chars.
TEST(ShortestNumber, EightDigitGroupsThroughTheirRangeAsTheStandardWritesThem)
{
    // For g = 12345678 the two values are 712345678 and 1234567831415927. From g = 90071993 the
    // second passes 2^53 and is rounded to an even integer, but both texts are made from that same
    // double. A failed ASSERT leaves only this call, so later groups are still checked.
    const auto check = [](std::uint64_t g) {
        for (const double v : {7e8 + static_cast<double>(g), static_cast<double>(g * 100000000 + 31415927)}) {
            ASSERT_EQ(ShortestText(v), standardShortest(v)) << std::hexfloat << v;
            ASSERT_EQ(ShortestText(-v), standardShortest(-v)) << std::hexfloat << v;
        }
    };
    // 97 shares no factor with 10, so the low digits of the groups run through all their
    // combinations.
    for (std::uint64_t g = 0; g < 100000000; g += 97)
        check(g);
    for (const std::uint64_t g : {1ull, 9ull, 10ull, 99ull, 100ull, 9999999ull, 10000000ull, 99999999ull, 12345678ull})
        check(g);
}

// The zero padding counts integer digits without the sign, so -3.2 gives -03.20, and larger values
// simply grow wider. It applies to the rounded number: 9.999 becomes 10.00, and -1e-12 becomes
// 00.00 without a sign.
TEST(FormatMoment, TwoIntegerDigitsAndTwoDecimals)
{
    struct Case {
        double mn;
        std::string_view text;
    };
    // clang-format off
    for (const Case c : {Case{0, "00.00"}, {7.5, "07.50"}, {12.345678, "12.35"}, {248.0412, "248.04"},
                         {123456.789, "123456.79"}, {-3.2, "-03.20"}, {-248.5, "-248.50"},
                         {-1e-12, "00.00"}, {0.004, "00.00"}, {9.999, "10.00"}}) {
        // clang-format on
        SCOPED_TRACE(c.mn);
        EXPECT_EQ(MomentText(c.mn), c.text);
    }
}

TEST(CommaLocale, ConversionsIgnoreTheLocale)
{
    test::CommaLocale comma;
    // Without such a locale the tables would only repeat the earlier tests, so the test is
    // reported as skipped rather than passed.
    if (!comma.active())
        GTEST_SKIP() << "no comma-decimal locale is installed (generate de_DE.UTF-8)";
    char buf[16];
    // snprintf takes its decimal sign from the C locale, which makes it a probe for the setting.
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5");  // the locale really is in force
    // A reader that followed the locale would take "12,5" as 12.5 where the table expects 12, and
    // a writer that did would put a comma into 12.5.
    expectValCases();
    expectTextCases();
    EXPECT_EQ(MomentText(248.0412), "248.04");
}

}  // namespace
}  // namespace silinder
