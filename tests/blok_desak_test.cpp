// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/blok_desak.h"
#include "analysis/penampang.h"

namespace silinder {
namespace {

struct Blok {
    double Cc = 0;
    double y0 = 0;
};

Blok blok(double a, double h, double t, double fc = 1 / 0.85)
{
    Blok b;
    HitungBlokDesak(a, h, t, fc, b.Cc, b.y0);
    return b;
}

// With fc = 1/0.85 the force is (nearly) the compressed area itself.
double luas(double a, double h, double t) { return blok(a, h, t, 1).Cc / 0.85; }
double ring(double h, double t) { return kPi * (h * h - (h - 2 * t) * (h - 2 * t)) / 4; }

TEST(Arccos, MatchesTheInverseCosineAndItsLimits)
{
    for (double x : {-0.99, -0.5, 0.0, 0.25, 0.5, 0.999}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(Arccos(x), std::acos(x), 1e-15);
    }
    EXPECT_EQ(Arccos(1), 0);
    EXPECT_EQ(Arccos(-1), 4 * std::atan(1.0));
    // Rounding can push a cosine a hair beyond 1; the limit holds there too.
    EXPECT_EQ(Arccos(1.0000000000000002), 0);
    EXPECT_EQ(Arccos(-1.0000000000000002), 4 * std::atan(1.0));
    EXPECT_EQ(Arccos(0), 2 * std::atan(1.0));
}

// h = 500, t = 100: the depth of the line of action for block depths in each case.
TEST(HitungBlokDesak, LineOfActionThroughTheFourCases)
{
    struct Case {
        double a;
        double y0;
        double within;  // half a unit in the last digit given
    };
    const Case cases[] = {
        {50, 29.8, 0.05}, {100, 59.2, 0.05}, {175, 90.148, 0.0005},  // case 1, 1, 2
        {250, 120, 0.5},  {325, 153, 0.5},   {425, 215, 0.5},        // case 2, 3, 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_NEAR(blok(c.a, 500, 100).y0, c.y0, c.within);
    }
}

TEST(HitungBlokDesak, HalfDepthGivesHalfTheRing)
{
    const double h = 500, t = 100, inner = h - 2 * t;
    const double A = kPi * (h * h - inner * inner) / 8;
    const double ybar = (h * h * h - inner * inner * inner) / (12 * A);
    EXPECT_NEAR(luas(250, h, t), A, A * 1e-14);
    EXPECT_NEAR(blok(250, h, t).y0, h / 2 - ybar, 1e-12);
}

TEST(HitungBlokDesak, NoStepWhereTheCasesMeet)
{
    const double h = 500, t = 100;
    for (double edge : {t, h / 2, h - t}) {
        SCOPED_TRACE(edge);
        const Blok at = blok(edge, h, t);
        const Blok past = blok(std::nextafter(edge, h), h, t);
        EXPECT_NEAR(past.Cc, at.Cc, at.Cc * 1e-12);
        EXPECT_NEAR(past.y0, at.y0, at.y0 * 1e-12);
    }
}

TEST(HitungBlokDesak, BottomOfTheHoleIsFinite)
{
    // (a − h/2)/(h/2 − t) rounds to 1.0000000000000002 here; the hole's segment is whole.
    for (const auto& [h, t] : {std::pair{500.0, 100.0}, {400.0, 80.0}, {333.3, 71.7}, {1e-3, 1e-4}}) {
        SCOPED_TRACE(h);
        const Blok at = blok(h - t, h, t);
        EXPECT_TRUE(std::isfinite(at.Cc));
        EXPECT_TRUE(std::isfinite(at.y0));
        const Blok past = blok(std::nextafter(h - t, h), h, t);
        EXPECT_NEAR(past.Cc, at.Cc, at.Cc * 1e-12);
    }
}

TEST(HitungBlokDesak, ComplementaryBlocksMakeTheWholeRing)
{
    const double h = 500, t = 100;
    for (int pct = 1; pct <= 99; ++pct) {
        const double a = h * pct / 100;
        if (a == t || a == h - t)
            continue;
        SCOPED_TRACE(a);
        const double A = luas(a, h, t), B = luas(h - a, h, t);
        EXPECT_NEAR(A + B, ring(h, t), ring(h, t) * 1e-13);
        // The block of depth h − a mirrors what the block of depth a leaves out,
        // so their first moments about the centre are equal.
        const double momentA = A * (h / 2 - blok(a, h, t).y0);
        const double momentB = B * (h / 2 - blok(h - a, h, t).y0);
        EXPECT_NEAR(momentA, momentB, std::fabs(momentA) * 1e-13);
    }
}

TEST(HitungBlokDesak, SolidCircleWhenTheWallFillsIt)
{
    const double h = 400, t = 200;
    for (double a : {40.0, 200.0, 300.0, 399.0}) {
        SCOPED_TRACE(a);
        const double theta = std::acos((h / 2 - a) / (h / 2));
        const double segment = h * h * (theta - std::sin(theta) * std::cos(theta)) / 4;
        EXPECT_NEAR(luas(a, h, t), segment, segment * 1e-12);
    }
}

TEST(HitungBlokDesak, ForceScalesWithFcAlone)
{
    const Blok one = blok(175, 500, 100, 20);
    const Blok two = blok(175, 500, 100, 40);
    EXPECT_DOUBLE_EQ(two.Cc, 2 * one.Cc);
    EXPECT_EQ(two.y0, one.y0);
}

TEST(HitungBlokDesak, NoAreaGivesNoForceAndNoNaN)
{
    // A block a few ulps deep cuts a segment of zero area.
    const Blok tiny = blok(1e-300, 500, 100);
    EXPECT_EQ(tiny.Cc, 0);
    EXPECT_EQ(tiny.y0, 0);
    // t = 0 leaves no ring at all.
    const Blok none = blok(250, 500, 0);
    EXPECT_EQ(none.Cc, 0);
    EXPECT_EQ(none.y0, 0);
}

}  // namespace
}  // namespace silinder
