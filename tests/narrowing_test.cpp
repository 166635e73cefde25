// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "analysis/narrowing.h"

namespace silinder {
namespace {

TEST(KnownSigns, LearnsOnlyResidualsThatClearTheMargin)
{
    KnownSigns known(500, 1.0);
    EXPECT_EQ(known.sign(250), 0);
    EXPECT_EQ(known.sign(500), -1);  // c = h is never a trial; the bracket ends there

    known.learn(100, 1.0);     // exactly the margin: known positive
    known.learn(300, -0.999);  // inside the margin: tells nothing
    known.learn(200, std::numeric_limits<double>::infinity());
    known.learn(200, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(known.sign(100), 1);
    EXPECT_EQ(known.sign(60), 1);
    EXPECT_EQ(known.sign(100.001), 0);
    EXPECT_EQ(known.sign(300), 0);

    known.learn(300, -1.5);
    EXPECT_EQ(known.sign(300), -1);
    EXPECT_EQ(known.sign(299.999), 0);
    // A positive residual further down tells nothing new.
    known.learn(50, 10);
    EXPECT_EQ(known.sign(80), 1);
}

TEST(SignMargin, IsTheToleranceAndATrillionthOfTheForces)
{
    EXPECT_EQ(SignMargin(0), kTolerance);
    EXPECT_DOUBLE_EQ(SignMargin(1e9), kTolerance + 1e-3);
}

TEST(FalsePosition, FindsTheRootOfAStraightLine)
{
    // f(c) = 300 − 2c: root at 150.
    EXPECT_DOUBLE_EQ(FalsePosition(0, 300, 500, -700), 150);
    EXPECT_DOUBLE_EQ(FalsePosition(100, 100, 200, -100), 150);
    // Where rounding cannot place it strictly inside, the midpoint.
    EXPECT_EQ(FalsePosition(0, std::numeric_limits<double>::infinity(), 500, -1), 250);
    EXPECT_EQ(FalsePosition(0, 1e-300, 500, -std::numeric_limits<double>::infinity()), 250);
}

TEST(BisectionProbes, AreTheLastBisectionTrialsOutsideTheBand)
{
    struct Case {
        double h, root, slope, margin;
    };
    const Case cases[] = {{500, 117.3, 2e4, 0.01}, {400, 213.7, 1e3, 0.5}, {1200, 1.7, 5e5, 2}, {300, 299.9, 10, 1e-3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const Probes probes = BisectionProbes(c.h, c.root, c.slope, c.margin);
        ASSERT_GT(probes.below, 0);
        ASSERT_GT(probes.above, 0);
        EXPECT_LT(probes.below, c.root);
        EXPECT_GT(probes.above, c.root);

        // Both lie on the bisection path toward the root, clear of the band,
        // and the path enters the band right after the later of the two.
        std::vector<double> path;
        double lo = 0, hi = c.h;
        for (int k = 0; k < 200; ++k) {
            const double mid = (lo + hi) / 2;
            path.push_back(mid);
            (mid < c.root ? lo : hi) = mid;
        }
        const auto at = [&](double v) { return std::find(path.begin(), path.end(), v) - path.begin(); };
        const auto ib = at(probes.below), ia = at(probes.above);
        ASSERT_LT(ib, static_cast<long>(path.size()));
        ASSERT_LT(ia, static_cast<long>(path.size()));
        EXPECT_GE(c.slope * std::fabs(probes.below - c.root), 1.1 * c.margin);
        EXPECT_GE(c.slope * std::fabs(probes.above - c.root), 1.1 * c.margin);
        const double next = path[static_cast<std::size_t>(std::max(ib, ia) + 1)];
        EXPECT_LT(c.slope * std::fabs(next - c.root), 1.1 * c.margin);
    }
}

// The bisection trial by trial over the trials whose sign the bounds give,
// as the solver runs it: c ≤ below moves lo, c ≥ above moves hi.
Bisection stepByStep(Bisection b, double below, double above)
{
    for (;;) {
        const double c = (b.lo + b.hi) / 2;
        if (c == b.lo || c == b.hi || (c > below && c < above))
            return b;
        (c <= below ? b.lo : b.hi) = c;
        b.last = c;
        ++b.trials;
    }
}

// The bisection from (0, h), `trials` trials toward `root`.
Bisection towards(double h, double root, int trials)
{
    Bisection b{0, h, 0, 0};
    for (; b.trials < trials; ++b.trials) {
        b.last = (b.lo + b.hi) / 2;
        (b.last < root ? b.lo : b.hi) = b.last;
    }
    return b;
}

void expectSameBisection(const Bisection& a, const Bisection& b)
{
    EXPECT_EQ(a.lo, b.lo);
    EXPECT_EQ(a.hi, b.hi);
    EXPECT_EQ(a.last, b.last);
    EXPECT_EQ(a.trials, b.trials);
}

TEST(SkipTrials, LeavesTheBracketOfTheTrialByTrialLoop)
{
    struct Case {
        double h, below, above;
        int from;  // trials already run toward the middle of the bounds
    };
    const Case cases[] = {
        {500, 116.6752105, 116.6752106, 0},
        {1300, 61.75073689, 61.75073692, 0},
        {500, 116.6752105, 116.6752106, 12},
        {800, 0.001, 799.9, 0},      // the first trial is already between
        {800, -5, 1e-9, 0},          // every trial moves hi
        {800, 799.9999999, 900, 0},  // every trial moves lo
        {500, 125, 126, 0},          // below is a trial: it moves lo
        {500, 124, 125, 0},          // above is a trial: it moves hi
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below);
        const Bisection start = towards(c.h, (c.below + c.above) / 2, c.from);
        Bisection b = start;
        ASSERT_TRUE(SkipTrials(b, c.below, c.above, SignificantBits(c.h)));
        expectSameBisection(b, stepByStep(start, c.below, c.above));
    }
}

TEST(SkipTrials, IsTheLoopWhereverItIsTaken)
{
    // Diameters with few and with all 53 significant bits, bounds anywhere
    // and on the trials themselves, brackets at every depth.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    int taken = 0, refused = 0;
    for (int k = 0; k < 100000; ++k) {
        // Whole and eighth millimetres, and any double at all.
        const double any = 300 + 1300 * unit(rng);
        const double h = k % 3 == 0 ? std::round(any) : k % 3 == 1 ? std::round(8 * any) / 8 : any;
        const double root = h * unit(rng);
        const double band = h * std::pow(2.0, -40 * unit(rng));
        double below = root - band * unit(rng), above = root + band * unit(rng);
        const Bisection start = towards(h, root, static_cast<int>(45 * unit(rng)));
        if (k % 5 == 0)
            below = towards(h, root, start.trials + 1 + k % 40).lo;
        if (k % 7 == 0)
            above = towards(h, root, start.trials + 1 + k % 30).hi;
        if (!(start.lo <= below && above <= start.hi))
            continue;
        Bisection b = start;
        if (SkipTrials(b, below, above, SignificantBits(h))) {
            ++taken;
            expectSameBisection(b, stepByStep(start, below, above));
        } else {
            ++refused;
            expectSameBisection(b, start);
        }
    }
    // Both paths are exercised: refused where trials round, taken for most
    // diameters of a few significant bits.
    EXPECT_GT(taken, refused);
    EXPECT_GT(refused, 0);
}

TEST(SkipTrials, RefusesWhatItCannotShow)
{
    const int bits = SignificantBits(500);
    for (const auto& [below, above] :
         {std::pair{200.0, 100.0}, {std::nan(""), 300.0}, {100.0, std::nan("")}, {600.0, 700.0}, {-20.0, -10.0}}) {
        Bisection b{0, 500, 0, 0};
        EXPECT_FALSE(SkipTrials(b, below, above, bits));
        expectSameBisection(b, Bisection{0, 500, 0, 0});
    }
}

TEST(SignificantBits, CountsTheMantissaUpToItsLastOne)
{
    EXPECT_EQ(SignificantBits(1), 1);
    EXPECT_EQ(SignificantBits(500), 7);  // 125 · 4
    EXPECT_EQ(SignificantBits(1550), 10);
    EXPECT_EQ(SignificantBits(0.1), 52);  // its mantissa ends in binary 10
    EXPECT_EQ(SignificantBits(std::nextafter(1.0, 2.0)), 53);
}

TEST(BisectionProbes, NoneWithoutAFallingResidual)
{
    for (const double slope :
         {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const Probes probes = BisectionProbes(500, 100, slope, 1);
        EXPECT_LE(probes.below, 0);
        EXPECT_LE(probes.above, 0);
    }
}

}  // namespace
}  // namespace silinder
