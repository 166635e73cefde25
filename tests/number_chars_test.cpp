// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "analysis/number_chars.h"

namespace silinder {
namespace {

std::string shortest(double v)
{
    char buf[kShortestChars];
    return std::string(buf, ShortestChars(buf, v));
}

std::string reference(double v)
{
    char buf[kShortestChars];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(ShortestChars, Table)
{
    struct Case {
        double v;
        std::string_view text;
    };
    const Case cases[] = {
        {234.36418448756112, "234.36418448756112"},
        {0.1, "0.1"},
        {-0.007829654809042056, "-0.007829654809042056"},
        {0.0001, "1e-04"},     // shorter than 0.0001
        {0.00012, "0.00012"},  // a tie goes to the fixed form
        {0.001, "0.001"},
        {1.5e-7, "1.5e-07"},
        {5e-324, "5e-324"},  // subnormal, by std::to_chars
        {1e-100, "1e-100"},
        {500, "500"},
        {1e22, "1e+22"},
        {123456.5, "123456.5"},
        // Halfway between two shortest candidates: the even one.
        {1234567890123456.25, "1234567890123456.2"},
        {1234567890123456.75, "1234567890123456.8"},
        {0.3, "0.3"},
        {2.0 / 3, "0.6666666666666666"},
        {9007199254740993.0, "9007199254740992"},
        {0, "0"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shortest(c.v), c.text);
    }
}

// Every kind of double the batch writes and beyond: random bit patterns over
// the whole range, powers of two (whose interval is lopsided), short decimals
// and their neighbours, values near the change from fixed to exponent form.
TEST(ShortestChars, WritesWhatStdToCharsWrites)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto check = [](double v) {
        const std::string got = shortest(v), want = reference(v);
        if (got != want)
            ADD_FAILURE() << "bits " << std::bit_cast<std::uint64_t>(v) << ": " << got << " instead of " << want;
    };
    for (int k = 0; k < 2000000; ++k)
        check(std::bit_cast<double>(rng()));
    for (int k = 0; k < 1000000; ++k) {
        // Exponents from about 1e-40 to 1e40, where the table is used.
        const int e = static_cast<int>(rng() % 270) - 135;
        check(std::ldexp(1 + unit(rng), e));
    }
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        check(p);
        check(std::nextafter(p, 0.0));
        check(std::nextafter(p, 2 * p));
    }
    for (int k = 0; k < 500000; ++k) {
        // Large values with a few binary places, halfway between decimals.
        const double whole = static_cast<double>(rng() >> (11 + k % 12));
        check(whole + 0.25 * static_cast<double>(1 + k % 3));
        check(whole + 0.125 * static_cast<double>(1 + 2 * (k % 4)));
    }
    for (int k = 0; k < 500000; ++k) {
        const double v = static_cast<double>(rng() % 100000000) * std::pow(10.0, static_cast<int>(rng() % 50) - 40);
        check(v);
        check(std::nextafter(v, 0.0));
        check(std::nextafter(v, 1e300));
        check(-v);
    }
}

std::string fixedReference(double v, int decimals)
{
    char buf[400];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals).ptr);
}

TEST(FixedDecimals, Table)
{
    struct Case {
        double v;
        int decimals;
        std::string_view text;
    };
    const Case cases[] = {
        {4.0, 1, "4.0"},
        {0.2, 2, "0.20"},
        {-3.95, 1, "-4.0"},
        {0.25, 1, "0.2"},  // a tie: to even
        {0.75, 1, "0.8"},
        {2.5, 0, "2"},
        {-0.04, 1, "-0.0"},
        {0.0005, 3, "0.001"},
        {1e20, 1, "100000000000000000000.0"},
        {123.456, 5, "123.45600"},  // by std::to_chars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FixedDecimals(c.v, c.decimals), c.text);
    }
}

TEST(FixedDecimals, WritesWhatStdToCharsWrites)
{
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto check = [](double v) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            const std::string got = FixedDecimals(v, decimals), want = fixedReference(v, decimals);
            if (got != want)
                ADD_FAILURE() << "bits " << std::bit_cast<std::uint64_t>(v) << ", " << decimals << " decimals: " << got
                              << " instead of " << want;
        }
    };
    for (int k = 0; k < 300000; ++k) {
        check(std::ldexp(unit(rng), static_cast<int>(rng() % 120) - 60));
        // Ties and their neighbours: quarters, eighths, sixteenths of any size.
        const double tie = static_cast<double>(rng() >> (4 + k % 50)) / static_cast<double>(1 << (2 + k % 3));
        check(tie);
        check(-tie);
        check(std::nextafter(tie, 0.0));
        check(std::nextafter(tie, 1e300));
    }
    for (int k = 0; k < 20000; ++k)
        check(std::bit_cast<double>(rng()));
    for (const double v : {0.0, -0.0, 5e-324, 9007199254740991.0, 9007199254740992.0, 4503599627370495.5})
        check(v);
}

}  // namespace
}  // namespace silinder
