// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "analysis/material.h"
#include "analysis/solver.h"
#include "analysis/tulangan.h"

namespace silinder {
namespace {

double sumF(const Penampang& p)
{
    double sum = -p.Cc;
    for (int i = 1; i <= p.n_layer; ++i)
        sum += p.Fs[i];
    return sum;
}

// The two worked examples of the section analysis, hand-checked: a 500 mm
// ring with a 100 mm wall and 12 bars of 19 mm, and a heavily reinforced
// 400 mm ring whose stress block reaches past the top of the hole.
TEST(HitungMn, WorkedExamples)
{
    struct Case {
        const char* what;
        std::array<double, kInputCount> inputs;
        double c, Cc_kN, y0, Mn;  // rounded as published; 0 where not given
        const char* kondisi;
    };
    const Case cases[] = {
        {"under-reinforced", {500, 50, 100, 12, 19, 400, 30}, 117, 708, 58.9, 248, kUnderReinforced},
        {"over-reinforced", {400, 50, 80, 20, 40, 700, 20}, 193, 0, 0, 950, kOverReinforced},
    };
    for (const Case& ex : cases) {
        SCOPED_TRACE(ex.what);
        Penampang p = WithInputs(ex.inputs);
        const Solution s = HitungMn(p);
        ASSERT_TRUE(s.ok()) << s.error;
        EXPECT_EQ(s.trials, 35);
        EXPECT_NEAR(s.c, ex.c, 0.5);
        if (ex.Cc_kN != 0) {
            EXPECT_NEAR(p.Cc / 1000, ex.Cc_kN, 0.5);
        }
        if (ex.y0 != 0) {
            EXPECT_NEAR(p.y0, ex.y0, 0.05);
        }
        EXPECT_NEAR(p.Mn, ex.Mn, 0.5);
        EXPECT_EQ(p.kondisi, ex.kondisi);
        EXPECT_LT(std::fabs(sumF(p)), 0.0001);
    }
    // The second block is deeper than the wall.
    EXPECT_GT(Beta1(20) * 193, 80);
}

TEST(HitungMn, SameBitsEveryTime)
{
    Penampang a = WithInputs({500, 50, 100, 12, 19, 400, 30});
    Penampang b = a;
    HitungMn(a);
    HitungMn(b);
    EXPECT_EQ(a.Mn, b.Mn);
    EXPECT_EQ(a.Cc, b.Cc);
    EXPECT_EQ(a.y0, b.y0);
}

TEST(HitungMn, NoConcreteBalancesAtMidDepthInOneTrial)
{
    Penampang p = WithInputs({400, 50, 100, 4, 16, 400, 0});
    const Solution s = HitungMn(p);
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.trials, 1);
    EXPECT_EQ(s.c, 200);
    EXPECT_EQ(p.Cc, 0);
}

TEST(HitungMn, NoSteelForceStillNamesTheCondition)
{
    Penampang p = WithInputs({500, 50, 100, 12, 19, 0, 30});
    const Solution s = HitungMn(p);
    ASSERT_TRUE(s.ok()) << s.error;
    for (int i = 1; i <= p.n_layer; ++i)
        EXPECT_EQ(p.Fs[i], 0);
    EXPECT_EQ(p.kondisi, kUnderReinforced);  // every strain is at least 0 / 200000
    EXPECT_LT(p.Cc, 0.0001);
    EXPECT_LE(p.Mn, 0);
    EXPECT_GT(p.Mn, -1e-9);
}

TEST(HitungMn, FractionalLayerCountProcessesWholeLayersOnly)
{
    // nbar 4.5 rounds to 4 (even): n_layer 2.25, two layers.
    Penampang p = WithInputs({500, 50, 100, 4.5, 19, 400, 30});
    p.Fs[3] = 777;
    ASSERT_TRUE(HitungMn(p).ok());
    EXPECT_EQ(p.n_layer, 2.25);
    EXPECT_EQ(p.Fs[3], 777);
    EXPECT_LT(std::fabs(sumF(p)), 0.0001);
}

TEST(HitungMn, BalancesOverAListOfSections)
{
    struct Case {
        double h, d1, t, nbar, dbar, fy, fc;
    };
    const Case cases[] = {
        {500, 60, 120, 12, 19, 400, 30}, {300, 40, 150, 6, 13, 240, 25},  {1200, 75, 200, 20, 32, 420, 45},
        {600, 50, 60, 16, 25, 500, 60},  {250, 30, 50, 3, 10, 400, 20},   {800, 100, 100, 9, 22, 400, 35},
        {450, 50, 225, 8, 16, 400, 58},  {350, 175, 100, 5, 16, 400, 30}, {400, 60, 80, 7.3, 19, 390, 33.3},
    };
    for (const Case& c : cases) {
        Penampang p = WithInputs({c.h, c.d1, c.t, c.nbar, c.dbar, c.fy, c.fc});
        SCOPED_TRACE(c.h);
        const Solution s = HitungMn(p);
        ASSERT_TRUE(s.ok()) << s.error;
        EXPECT_LT(std::fabs(sumF(p)), 0.0001);
        EXPECT_GT(s.c, 0);
        EXPECT_LT(s.c, c.h);
        EXPECT_LE(s.trials, 60);
        // Mn is the couple: steel moments less the concrete's, about the face.
        double moment = -p.Cc * p.y0;
        for (int i = 1; i <= p.n_layer; ++i)
            moment += p.Fs[i] * p.di[i];
        EXPECT_NEAR(p.Mn, moment / 1e6, std::fabs(p.Mn) * 1e-12);
        EXPECT_FALSE(p.kondisi.empty());
    }
}

TEST(HitungMn, LargeSectionsEndAtAdjacentBracketsWithTheirMoment)
{
    // Forces grow with h²; past some hundreds of metres 0.0001 N is below the
    // resolution of the force sum.
    for (double scale : {1.0, 100.0, 1000.0, 1e4, 1e6}) {
        SCOPED_TRACE(scale);
        Penampang p = WithInputs({500 * scale, 50 * scale, 100 * scale, 12, 19 * scale, 400, 30});
        const Solution s = HitungMn(p);
        ASSERT_TRUE(s.ok()) << s.error;
        EXPECT_LT(s.trials, kMaxTrials);
        EXPECT_TRUE(std::isfinite(p.Mn));
        // Moments scale with the cube of the size.
        EXPECT_NEAR(p.Mn / (scale * scale * scale), 248, 1);
    }
}

TEST(HitungMn, RejectsWhatItCannotCompute)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Penampang p;
        std::string_view message;
    };
    const Case cases[] = {
        {WithInputs({inf, 50, 100, 12, 19, 400, 30}), "h is inf: every input must be a finite number"},
        {WithInputs({500, nan, 100, 12, 19, 400, 30}), "d1 is nan: every input must be a finite number"},
        {WithInputs({500, 50, 100, 12, 19, 400, -inf}), "fc is -inf: every input must be a finite number"},
        {WithInputs({0, 50, 100, 12, 19, 400, 30}), "h is 0: the outer diameter must be greater than 0"},
        {WithInputs({-500, 50, 100, 12, 19, 400, 30}), "h is -500: the outer diameter must be greater than 0"},
        {WithInputs({500, 50, 0, 12, 19, 400, 30}), "t is 0: the wall thickness must be greater than 0"},
        {WithInputs({500, 50, 250.5, 12, 19, 400, 30}), "t is 250.5: the wall thickness must not exceed h/2 = 250"},
        {WithInputs({500, 50, 100, 0, 19, 400, 30}), "nbar is 0: the section needs at least one bar"},
        // A section without a bar has no condition, and its "moment" would be the residual's.
        {WithInputs({500, 50, 100, 0.5, 19, 400, 30}), "nbar is 0.5: the section needs at least one bar"},
        {WithInputs({500, 50, 100, -2, 19, 400, 30}), "nbar is -2: the section needs at least one bar"},
        {WithInputs({500, 50, 100, -1e300, 19, 400, 30}), "nbar is -1e+300: the section needs at least one bar"},
        {WithInputs({500, 50, 100, 1.5, 19, 400, 30}),
         "nbar is 1.5: the layout places no bar for it (whole counts place every bar)"},
        {WithInputs({500, 50, 100, 21, 19, 400, 30}), "nbar is 21: at most 20 bars (10 layers) can be analysed"},
        {WithInputs({500, 50, 100, 21.4, 19, 400, 30}), "nbar is 21.4: at most 20 bars (10 layers) can be analysed"},
        {WithInputs({500, 50, 100, 12, 19, 400, -1}), "fc is -1: the concrete strength must not be negative"},
        {WithInputs({500, 50, 100, 12, 19, -400, 30}), "fy is -400: the steel yield strength must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Penampang p = c.p;
        p.Mn = 12.5;
        const Solution s = HitungMn(p);
        EXPECT_EQ(s.status, Solution::Status::rejected);
        EXPECT_EQ(s.error, c.message);
        EXPECT_EQ(p.Mn, 12.5);  // the last results stay
    }
}

TEST(HitungMn, ComputesEverythingTheRulesDefine)
{
    const Penampang cases[] = {
        WithInputs({500, 50, 100, 20.5, 19, 400, 30}),  // 10.25 layers: ten of them
        WithInputs({500, 50, 100, 3, 19, 400, 30}),     // fewer than four bars
        WithInputs({500, 50, 100, 1, 19, 400, 30}),     // one bar, at the top
        WithInputs({500, 50, 100, 1.4, 19, 400, 30}),   // 1.2 layers: one of them
        WithInputs({500, 50, 250, 12, 19, 400, 30}),    // solid circle
        WithInputs({500, 150, 100, 12, 19, 400, 30}),   // bars inside the hole
        WithInputs({500, 50, 100, 12, 19, 0, 0}),       // nothing carries force
    };
    for (Penampang p : cases) {
        SCOPED_TRACE(p.nbar);
        const Solution s = HitungMn(p);
        EXPECT_TRUE(s.ok()) << s.error;
        EXPECT_TRUE(std::isfinite(p.Mn));
    }
}

TEST(HitungMn, EveryCalculationSetsItsOwnCondition)
{
    Penampang p = WithInputs({400, 50, 80, 20, 40, 700, 20});
    ASSERT_TRUE(HitungMn(p).ok());
    ASSERT_EQ(p.kondisi, kOverReinforced);
    p = WithInputs({500, 50, 100, 12, 19, 400, 30});
    p.kondisi = kOverReinforced;  // left by an earlier section
    ASSERT_TRUE(HitungMn(p).ok());
    EXPECT_EQ(p.kondisi, kUnderReinforced);
}

TEST(HitungMn, LastLayerAtTheNeutralAxisIsOverReinforced)
{
    // Two bars level with mid-depth and no concrete: balance at the first trial,
    // c = 200, with the layer (a hair above 200) in compression at near-zero strain.
    Penampang p = WithInputs({400, 50, 100, 2, 16, 400, 0});
    const Solution s = HitungMn(p);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.trials, 1);
    EXPECT_LE(p.di[1], s.c);
    EXPECT_LE(p.Fs[1], 0);
    EXPECT_EQ(p.kondisi, kOverReinforced);
}

// Forces beyond the range of doubles are refused before the search, naming
// the input they grow from, rather than searched for an equilibrium in vain.
TEST(HitungMn, ForcesBeyondDoublesAreRefused)
{
    struct Case {
        std::array<double, kInputCount> inputs;
        std::string_view message;
    };
    const Case cases[] = {
        {{1e300, 1e299, 1e299, 12, 1e298, 1e300, 1e300},
         "dbar is 1e+298: the outer ring's steel area is beyond the range of numbers"},
        {{1e200, 50, 1e199, 12, 19, 400, 30}, "h is 1e+200: the concrete area is beyond the range of numbers"},
        {{1e100, 50, 1e99, 12, 19, 400, 1e200}, "fc is 1e+200: the concrete's force is beyond the range of numbers"},
        {{1e150, 50, 1e149, 12, 19, 400, 30}, "h is 1e+150: the section's moment is beyond the range of numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Penampang p = WithInputs(c.inputs);
        const Solution s = HitungMn(p);
        EXPECT_EQ(s.status, Solution::Status::rejected);
        EXPECT_EQ(s.error, c.message);
    }
}

// The narrowed search skips only trials whose outcome it already knows, so it
// must give every section the trials and bits of the plain bisection.
TEST(HitungMn, NarrowedSearchGivesTheBitsOfPlainBisection)
{
    std::mt19937_64 rng(42);
    const auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int n = 0; n < 20000; ++n) {
        Penampang p;
        p.h = n % 50 == 0 ? std::pow(10.0, pick(-3, 8)) : pick(150, 3000);
        p.t = n % 7 == 0 ? p.h / 2 : pick(0.02, 0.5) * p.h;
        p.d1 = n % 11 == 0 ? pick(-0.2, 1.2) * p.h : pick(0.03, 0.2) * p.h;
        p.nbar = n % 13 == 0 ? pick(-2, 20.9) : std::floor(pick(1, 21));
        p.dbar = n % 17 == 0 ? pick(0, 0.3) * p.h : pick(0.01, 0.08) * p.h;
        p.fy = n % 19 == 0 ? 0 : pick(200, 700);
        p.fc = n % 23 == 0 ? 0 : pick(15, 90);
        SCOPED_TRACE(::testing::Message() << p.h << ' ' << p.d1 << ' ' << p.t << ' ' << p.nbar << ' ' << p.dbar << ' '
                                          << p.fy << ' ' << p.fc);
        Penampang plain = p;
        const Solution a = HitungMn(p, Search::narrowed);
        const Solution b = HitungMn(plain, Search::plain);
        ASSERT_EQ(a.status, b.status);
        ASSERT_EQ(a.trials, b.trials);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(a.c), std::bit_cast<std::uint64_t>(b.c));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(p.Mn), std::bit_cast<std::uint64_t>(plain.Mn));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(p.Cc), std::bit_cast<std::uint64_t>(plain.Cc));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(p.y0), std::bit_cast<std::uint64_t>(plain.y0));
        ASSERT_EQ(p.Fs, plain.Fs);
        ASSERT_EQ(p.kondisi, plain.kondisi);
    }
}

}  // namespace
}  // namespace silinder
