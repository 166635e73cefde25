// SPDX-License-Identifier: MIT
// Design mode: the search's answer against a brute-force check of every
// arrangement by the ordinary check path, its answer re-checked and shown
// minimal, and the constraints of ACI 318-19 (10.6.1.1 ρ, 25.2.3 spacing,
// 20.6.1.3.1 cover) as the search applies them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/design_search.h"
#include "analysis/detailing.h"
#include "analysis/load_cases.h"

namespace silinder {
namespace {

DesignInput wall(double h, double t)
{
    DesignInput in;
    in.h = h, in.t = t, in.d1 = 60, in.nbar = 12, in.dbar = 22, in.fy = 420, in.fc = 35;
    in.convention = FindConvention("aci318-19");
    return in;
}

bool passesAll(const DesignInput& in, std::span<const LoadCase> cases)
{
    const std::vector<CaseResult> r = CheckCases(in, cases, Direction::given);
    return !r.empty() && std::all_of(r.begin(), r.end(), [](const CaseResult& c) { return c.passes(); });
}

// Every arrangement of a 1.2 m pier (wall 250 mm, 40 mm clear cover, bars of
// 25 and 32 mm, one ring or two), laid out here by the rules themselves and
// each checked by CheckCases: the passing ones in the objective's order are
// the search's answer and its alternatives.
TEST(DesignSearch, EqualsABruteForceCheckOfEveryArrangement)
{
    const DesignInput pier = wall(1200, 250);
    const std::vector<LoadCase> cases = {
        {"A", 9000, 2200, 600, {}}, {"B", 14000, 1200, 0, {}}, {"C", -1500, 900, 0, {}}};
    DesignSpace space;
    space.bars = {25, 32};
    space.cover = 40;
    space.rings = 2;
    space.mixedSizes = true;
    space.alternatives = 2;

    struct Found {
        double Ast;
        int bars;
        double spacing;
        int n, n2;
        double d, d2;
    };
    std::vector<Found> passing;
    const double Ag = std::numbers::pi / 4 * (1200.0 * 1200 - 700 * 700);
    const auto area = [](double d) { return std::numbers::pi * d * d / 4; };
    const auto clear = [](int n, double d, double R) { return 2 * R * std::sin(std::numbers::pi / n) - d; };
    const auto need = [](double d) { return std::max(1.5 * d, 40.0); };  // 25.2.3
    for (const double d : space.bars) {
        const double R = 600 - 40 - d / 2;
        for (int n = 4; clear(n, d, R) >= need(d); ++n) {
            const double rho = n * area(d) / Ag;
            DesignInput one = pier;
            one.d1 = 40 + d / 2, one.nbar = n, one.dbar = d;
            // 10.6.1.1: 1 % to 8 %; the hole's face 210 - d mm clear of the ring, over 40.
            if (rho >= 0.01 && rho <= 0.08 && passesAll(one, cases))
                passing.push_back({n * area(d), n, clear(n, d, R), n, 0, d, 0});
            for (const double d2 : space.bars) {
                const double R2 = 350 + 40 + d2 / 2;
                if (R - R2 - (d + d2) / 2 < need(std::max(d, d2)))
                    continue;
                for (int n2 = 4; clear(n2, d2, R2) >= need(d2); ++n2) {
                    const double Ast = n * area(d) + n2 * area(d2);
                    if (Ast / Ag < 0.01 || Ast / Ag > 0.08)
                        continue;
                    DesignInput two = one;
                    two.nbar2 = n2, two.dbar2 = d2, two.d2 = 40 + d2 / 2;
                    if (passesAll(two, cases))
                        passing.push_back({Ast, n + n2, std::min(clear(n, d, R), clear(n2, d2, R2)), n, n2, d, d2});
                }
            }
        }
    }
    ASSERT_GE(passing.size(), 3u);
    // The objective: least steel, then one ring before two, one size in both
    // rings before two, fewer bars, the larger clear spacing.
    std::sort(passing.begin(), passing.end(), [](const Found& a, const Found& b) {
        if (std::llround(a.Ast * 1000) != std::llround(b.Ast * 1000))
            return a.Ast < b.Ast;
        if ((a.n2 > 0) != (b.n2 > 0))
            return a.n2 == 0;
        if ((a.n2 > 0 && a.d != a.d2) != (b.n2 > 0 && b.d != b.d2))
            return a.d == a.d2;
        if (a.bars != b.bars)
            return a.bars < b.bars;
        return a.spacing > b.spacing;
    });

    const DesignOutcome o = SearchDesign(pier, cases, space);
    ASSERT_TRUE(o.found) << o.why;
    ASSERT_EQ(o.chosen.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Arrangement& a = o.chosen[i].a;
        EXPECT_EQ(a.n, passing[i].n);
        EXPECT_EQ(a.dbar, passing[i].d);
        EXPECT_EQ(a.n2, passing[i].n2);
        if (a.n2 > 0) {
            EXPECT_EQ(a.dbar2, passing[i].d2);
        }
        EXPECT_NEAR(a.Ast, passing[i].Ast, 1e-9 * a.Ast);
        EXPECT_TRUE(o.chosen[i].passes);
        EXPECT_LE(o.chosen[i].ratio, 1);
    }
    // Proven on the space: it checked exactly the arrangements up to its answer.
    EXPECT_GT(o.checked, 1);
    EXPECT_LE(o.checked, o.arrangements);
}

// The chosen arrangement passes the ordinary check, and one bar fewer, or the
// next smaller size, fails a case or a constraint.
TEST(DesignSearch, TheChoiceIsMinimal)
{
    struct Case {
        const char* what;
        DesignInput in;
        std::vector<LoadCase> cases;
        std::vector<double> bars;
    };
    DesignInput slender = wall(600, 150);
    slender.lu = 5000, slender.ei = DesignInput::Stiffness::b;  // Ise changes with every arrangement
    const Case cases[] = {
        {"600 ring", wall(600, 150), {{"A", 1500, 380, 0, {}}, {"B", 2800, 200, 90, {}}}, {16, 19, 22, 25, 29}},
        {"slender, (EI)eff (b)", slender, {{"A", 1800, 260, 0, {}}}, {16, 19, 22, 25, 29}},
        {"pier", wall(1500, 250), {{"A", 16000, 4200, 0, {}}, {"B", -2500, 1800, 300, {}}}, {22, 25, 29, 32, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignSpace space;
        space.bars = c.bars;
        space.cover = 40;
        const DesignOutcome o = SearchDesign(c.in, c.cases, space);
        ASSERT_TRUE(o.found) << o.why;
        const Arrangement& a = o.chosen.front().a;
        const DesignInput chosen = WithArrangement(c.in, a);
        EXPECT_TRUE(passesAll(chosen, c.cases));
        const double Ag = std::numbers::pi / 4 * (c.in.h * c.in.h - std::pow(c.in.h - 2 * c.in.t, 2));
        // One bar fewer: under the 4 bars ties need (10.7.3.1), under 1 % (10.6.1.1), or a failed case.
        DesignInput fewer = chosen;
        fewer.nbar = a.n - 1;
        const double rhoFewer = fewer.nbar * std::numbers::pi * a.dbar * a.dbar / 4 / Ag;
        EXPECT_TRUE(fewer.nbar < 4 || rhoFewer < 0.01 || !passesAll(fewer, c.cases)) << a.n << " bars";
        // The next smaller size, at its own centres.
        const auto it = std::find(space.bars.begin(), space.bars.end(), a.dbar);
        if (it != space.bars.begin()) {
            DesignInput smaller = chosen;
            smaller.dbar = *(it - 1);
            smaller.d1 = 40 + smaller.dbar / 2;
            const double rho = smaller.nbar * std::numbers::pi * smaller.dbar * smaller.dbar / 4 / Ag;
            EXPECT_TRUE(rho < 0.01 || !passesAll(smaller, c.cases)) << smaller.dbar;
        }
    }
}

// Where nothing in the space passes, the search says so, with the
// arrangement that came nearest, its ratio and what bound it; where nothing
// fits, which constraint left every arrangement out.
TEST(DesignSearch, SaysWhatBoundIt)
{
    DesignSpace space;
    space.bars = {16, 19, 22};
    space.cover = 40;
    const std::vector<LoadCase> huge = {{"huge", 1000, 5000, 0, {}}};
    const DesignOutcome none = SearchDesign(wall(600, 150), huge, space);
    EXPECT_FALSE(none.found);
    ASSERT_TRUE(none.nearest);
    EXPECT_GT(none.nearest->ratio, 1);
    EXPECT_NE(none.nearest->bound.find("Mc = 5000.0 kN-m > phiMn"), std::string::npos) << none.nearest->bound;
    EXPECT_NE(none.why.find("carries every case"), std::string::npos) << none.why;

    DesignInput deep = wall(600, 150);
    deep.coverMin = 75;  // cast against earth: no bar keeps 75 mm on both faces of a 150 mm wall at 40 mm cover
    const DesignOutcome fits = SearchDesign(deep, {{{"A", 1000, 100, 0, {}}}}, space);
    EXPECT_FALSE(fits.found);
    EXPECT_EQ(fits.arrangements, 0);
    EXPECT_NE(fits.why.find("clear cover of 75 mm"), std::string::npos) << fits.why;

    EXPECT_FALSE(SearchDesign(wall(600, 150), {}, space).error.empty());
}

// A search asked to stop stops before the next arrangement, chooses nothing
// and says how far it came; one that is let go on chooses as it would.
TEST(DesignSearch, ACancelledSearchChoosesNothing)
{
    DesignSpace space;
    space.bars = {16, 19, 22};
    space.cover = 40;
    const std::vector<LoadCase> huge = {{"huge", 1000, 5000, 0, {}}};
    space.proceed = [&](long long checked, long long) { return checked < 3; };
    const DesignOutcome stopped = SearchDesign(wall(600, 150), huge, space);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.found);
    EXPECT_EQ(stopped.checked, 3);
    EXPECT_NE(stopped.error.find("cancelled after 3 of the"), std::string::npos) << stopped.error;
    // Asked while the space is still being counted, it stops there.
    space.proceed = [](long long, long long) { return false; };
    const DesignOutcome counting = SearchDesign(wall(600, 150), huge, space);
    EXPECT_TRUE(counting.cancelled);
    EXPECT_EQ(counting.checked, 0);
    EXPECT_EQ(counting.arrangements, 0);

    space.proceed = [](long long, long long) { return true; };
    const std::vector<LoadCase> light = {{"A", 1000, 100, 0, {}}};
    const DesignOutcome on = SearchDesign(wall(600, 150), light, space);
    space.proceed = nullptr;
    const DesignOutcome plain = SearchDesign(wall(600, 150), light, space);
    ASSERT_TRUE(on.found && plain.found);
    EXPECT_FALSE(on.cancelled);
    EXPECT_EQ(ArrangementText(on.chosen[0].a, false), ArrangementText(plain.chosen[0].a, false));
    EXPECT_EQ(on.checked, plain.checked);
}

// The search reads the space one arrangement at a time, each made as it is
// reached (runs merged by a heap): the same arrangements in the same order as
// the whole space enumerated and sorted by the objective, for one and two
// rings, one size or mixed sizes, several walls (whose equal areas tie), a
// spun pile whose PC bars may stand alone, and a space with a ratio limit
// that ends a run early. A bound on the arrangements checked is said with
// both counts.
TEST(DesignSearch, TheSpaceReadAsItIsReachedIsTheSortedSpace)
{
    const DesignInput pier = wall(1200, 250);
    DesignInput pile = wall(600, 150);
    pile.pcN = 24, pile.pcDiameter = 9.2, pile.fse = 900, pile.fc = 52;
    DesignInput narrow = wall(900, 120);
    narrow.rhoMin = 0.02;
    DesignSpace space;
    space.bars = {19, 25, 32};
    space.walls = {200, 250};
    space.cover = 40;
    space.rings = 2;
    space.mixedSizes = true;
    DesignSpace oneSize = space;
    oneSize.mixedSizes = false;
    oneSize.walls = {};
    DesignSpace oneRing = space;
    oneRing.rings = 1;
    DesignSpace pileSpace;
    pileSpace.bars = {13, 16, 19};
    pileSpace.cover = 40;
    const std::pair<const DesignInput*, const DesignSpace*> spaces[] = {
        {&pier, &space}, {&pier, &oneSize}, {&pier, &oneRing}, {&pile, &pileSpace}, {&narrow, &space}};
    for (const auto& [in, sp] : spaces) {
        SCOPED_TRACE(testing::Message() << "h " << in->h << ", rings " << sp->rings << ", mixed " << sp->mixedSizes);
        const std::vector<Arrangement> sorted = Arrangements(*in, *sp);
        const std::vector<Arrangement> read = ArrangementsAsSearched(*in, *sp);
        ASSERT_GT(sorted.size(), 20u);
        ASSERT_EQ(read.size(), sorted.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            const Arrangement &a = read[i], &b = sorted[i];
            ASSERT_TRUE(a.t == b.t && a.n == b.n && a.dbar == b.dbar && a.n2 == b.n2 && a.dbar2 == b.dbar2 &&
                        a.Ast == b.Ast)
                << i << ": " << ArrangementText(a, true) << " against " << ArrangementText(b, true);
        }
    }
    const std::vector<LoadCase> huge = {{"huge", 1000, 50000, 0, {}}};
    DesignSpace bounded = space;
    bounded.maxChecked = 50;
    const DesignOutcome stop = SearchDesign(pier, huge, bounded);
    EXPECT_FALSE(stop.found);
    EXPECT_EQ(stop.checked, 50);
    EXPECT_NE(stop.why.find("none of the 50 lightest of the"), std::string::npos) << stop.why;
    EXPECT_NE(stop.why.find("--max-arrangements 50 was reached"), std::string::npos) << stop.why;
}

// Of arrangements of the same steel, the one that is easier to build: one
// ring before two (20 Ø25 before 11 + 9 Ø25), and both rings of one size
// unless mixed sizes are asked for.
TEST(DesignSearch, OfTheSameSteelTheSimplerArrangement)
{
    const std::vector<LoadCase> cases = {{"A", 9000, 2200, 600, {}}, {"B", -1500, 900, 0, {}}};
    DesignSpace space;
    space.bars = {16, 19, 22, 25, 29, 32, 36};
    space.cover = 40;
    space.rings = 2;
    space.alternatives = 40;
    const DesignOutcome one = SearchDesign(wall(1200, 250), cases, space);
    ASSERT_TRUE(one.found) << one.why;
    for (std::size_t i = 1; i < one.chosen.size(); ++i) {
        const Arrangement &a = one.chosen[i - 1].a, &b = one.chosen[i].a;
        SCOPED_TRACE(i);
        EXPECT_LE(a.Ast, b.Ast * (1 + 1e-12));
        if (std::fabs(a.Ast - b.Ast) < 1e-9 * a.Ast) {
            EXPECT_LE(a.n2 > 0, b.n2 > 0);  // a two-ring one never before a one-ring one of its steel
        }
        if (b.n2 > 0) {
            EXPECT_EQ(b.dbar2, b.dbar);  // one size in both rings
        }
    }
    space.mixedSizes = true;
    const DesignOutcome mixed = SearchDesign(wall(1200, 250), cases, space);
    ASSERT_TRUE(mixed.found);
    EXPECT_GE(mixed.arrangements, one.arrangements);
    EXPECT_LE(mixed.chosen.front().a.Ast, one.chosen.front().a.Ast);
}

// The search's constraints are the check's own rules: every arrangement it
// weighs passes the check's detailing checks (cover, spacing of the bars of
// a ring and between the rings, ratio, bar count) and is warned of nothing,
// under either code, with ties or a spiral, for a pier of two rings and for
// a spun pile.
TEST(DesignSearch, ItsConstraintsAreTheChecksOwnRules)
{
    DesignInput spiral = wall(1200, 250);
    spiral.ties = Ties::spiral, spiral.dtie = 13, spiral.convention = FindConvention("sni2847-2019");
    DesignInput pile = wall(600, 150);
    pile.pcN = 24, pile.pcDiameter = 9.2, pile.fse = 900, pile.fc = 52;
    const DesignInput sections[] = {wall(1200, 250), spiral, pile};
    for (const DesignInput& in : sections) {
        SCOPED_TRACE(in.convention->name);
        DesignSpace space;
        space.bars = {16, 25, 36};
        space.cover = 40;
        space.rings = 2;
        const std::vector<Arrangement> all = Arrangements(in, space);
        ASSERT_GT(all.size(), 10u);
        for (const Arrangement& a : all) {
            const DesignInput arranged = WithArrangement(in, a);
            for (const Check& c : DetailingChecks(arranged)) {
                if (!c.ok())
                    ADD_FAILURE() << a.n << " + " << a.n2 << " bars: " << c.text();
            }
            for (const Warning& w : DetailingWarnings(arranged))
                ADD_FAILURE() << a.n << " + " << a.n2 << " bars: " << w.message;
        }
    }
}

// A spun pile whose effective prestress is at least 1.55 MPa is free of the
// least ratio (ACI 318-19 10.6.1.1), and its PC bars count among the 4 bars
// ties need (10.7.3.1): where they carry the cases alone, the design adds no
// ordinary bars, as the check passes the pile without them; with a prestress
// under 1.55 MPa the ordinary bars give at least 1 %.
TEST(DesignSearch, APilesPrestressFreesItOfTheLeastRatio)
{
    DesignInput pile = wall(600, 150);
    pile.fc = 52, pile.fy = 400, pile.nbar = 0, pile.dbar = 0;
    pile.pcN = 24, pile.pcDiameter = 9.2, pile.sigmaCe = 7.92;
    const std::vector<LoadCase> cases = {{"A", 500, 300, 0, {}}};
    EXPECT_TRUE(passesAll(pile, cases));
    DesignSpace space;
    const DesignOutcome o = SearchDesign(pile, cases, space);
    ASSERT_TRUE(o.found) << o.why;
    EXPECT_EQ(o.chosen.front().a.n, 0);
    EXPECT_EQ(o.chosen.front().a.Ast, 0);

    pile.sigmaCe = 1.5;
    const DesignOutcome low = SearchDesign(pile, cases, space);
    ASSERT_TRUE(low.found) << low.why;
    EXPECT_GE(low.chosen.front().a.rho, 0.01);
}

// A lower least ratio (a member designed with a reduced effective area, ACI
// 318-19 10.3.1.2 beside 10.6.1.1) gives a lighter or equal design, never
// under it.
TEST(DesignSearch, AReducedLeastRatio)
{
    const std::vector<LoadCase> light = {{"A", 800, 60, 0, {}}};
    DesignSpace space;
    space.bars = {16, 19, 22};
    space.cover = 40;
    const DesignOutcome normal = SearchDesign(wall(600, 150), light, space);
    DesignInput member = wall(600, 150);
    member.rhoMin = 0.005;
    const DesignOutcome reduced = SearchDesign(member, light, space);
    ASSERT_TRUE(normal.found && reduced.found);
    EXPECT_LT(reduced.chosen.front().a.Ast, normal.chosen.front().a.Ast);
    EXPECT_GE(reduced.chosen.front().a.rho, 0.005);
    EXPECT_GE(normal.chosen.front().a.rho, 0.01);
}

// The bars a design row gave, as the sheet echoes them: a count no
// arrangement can have is said as it was given, not converted to an int
// (found by the batch's fuzz target, 5.6e54 bars).
TEST(DesignSearch, TheGivenBarsAsTheRowGaveThem)
{
    struct Case {
        double nbar, dbar, nbar2, dbar2;
        const char* text;
    };
    const Case cases[] = {
        {12, 22, 0, 0, "12 \u00d822"},
        {12, 22, 8, 16, "12 \u00d822 + 8 \u00d816 inner"},
        {0, 22, 0, 0, "none"},
        {5.5e54, 22, 0, 0, "5.5e+54 \u00d822"},
        {12, 22, 1e300, 16, "12 \u00d822 + 1e+300 \u00d816 inner"},
        {std::numeric_limits<double>::infinity(), 22, 0, 0, "inf \u00d822"},
    };
    for (const Case& c : cases) {
        DesignInput in = wall(1200, 250);
        in.nbar = c.nbar, in.dbar = c.dbar, in.nbar2 = c.nbar2, in.dbar2 = c.dbar2;
        EXPECT_EQ(GivenBarsText(in), c.text) << c.nbar << " " << c.nbar2;
    }
}

}  // namespace
}  // namespace silinder
