// SPDX-License-Identifier: MIT
// Load cases: each combination's ratio and verdict against an independent
// fibre model of the section in the case's own direction, and the moment
// magnification of slender members braced against sidesway against a
// published example and an independent hand calculation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/load_cases.h"
#include "analysis/section_job.h"
#include "analysis/slenderness.h"
#include "fibre_reference.h"

namespace silinder {
namespace {

DesignInput pier(std::string_view code = "aci318-19")
{
    DesignInput in;
    in.h = 600, in.d1 = 60, in.t = 150, in.nbar = 12, in.dbar = 22, in.fy = 420, in.fc = 35;
    in.convention = FindConvention(code);
    return in;
}

CaseResult checkOne(const DesignInput& in, const LoadCase& lc, Direction direction = Direction::given)
{
    const std::vector<CaseResult> r = CheckCases(in, std::span(&lc, 1), direction);
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? CaseResult{} : r.front();
}

// φ·Mn at φ·Pn = Pu on the fibre model with its compressed face at `face`
// degrees from +y toward +x, φ by ACI 318-19 Table 21.2.2 for a tied column.
double fibrePhiMn(const DesignInput& in, double Pu, double face)
{
    const test::FibreSection fibres(in, Beta1(in.convention->beta1, in.fc), in.fy, face);
    const double epsTy = in.fy / 200000;
    const auto phi = [&](double epsT) { return test::AciPhi(epsT, epsTy, epsTy + 0.003, 0.65); };
    const test::FibreState f = fibres.at(test::DesignDepth(fibres, in.h, Pu * 1000, phi));
    return phi(f.epsT) * f.M / 1e6;
}

// The published example: Wight and MacGregor's braced column as worked in
// the University of Washington's CEE 415 notes (Example 12.1), Pu = 500 kip,
// Pc = 1510 kip, Cm = 1.0 (equal end moments, single curvature), gives
// δns = 1.79 by ACI 318 6.6.4.5.2; the least end moment of a 14 in column,
// Pu (0.6 + 0.03 h) = 510 kip-in, is 57.6 kN-m, which the code's SI form
// Pu (15 + 0.03 h) mm gives within the 1 % of its rounder 15 mm.
TEST(Slenderness, MagnifierOfAPublishedNonSwayColumn)
{
    EXPECT_NEAR(Magnifier(1.0, 500, 1510), 1.79, 0.005);
    EXPECT_EQ(Magnifier(1.0, 0.75 * 1510, 1510), std::numeric_limits<double>::infinity());  // it buckles
    EXPECT_EQ(Magnifier(0.4, 100, 1510), 1.0);                                              // never below 1

    const double kip = 4.4482216152605, inch = 25.4;
    DesignInput in = pier();
    in.h = 14 * inch, in.t = in.h / 2, in.d1 = 2.5 * inch, in.nbar = 8, in.dbar = 25;
    in.lu = 12 * 12 * inch, in.k = 1;
    const Slenderness s = MagnifyNonSway(in, 500 * kip, 1.0, std::nullopt, 1e9, 0);
    EXPECT_NEAR(s.M2min, 510 * kip * inch / 1000, 0.01 * s.M2min);  // kN·mm to kN·m
}

// ACI 318-19 6.2.5.2: r of a circular column may be taken as 0.25 of its
// diameter, which is the solid circle's √(Ig/Ag); a thin-walled tube's tends
// to h/(2√2).
TEST(Slenderness, RadiusOfGyrationOfTheRing)
{
    EXPECT_NEAR(RadiusOfGyration(800, 400), 200, 1e-12);
    EXPECT_NEAR(RadiusOfGyration(1000, 1e-6), 1000 / (2 * std::numbers::sqrt2), 1e-6);
    EXPECT_NEAR(RadiusOfGyration(600, 150), 167.70509831248424, 1e-9);
}

// ACI 318-19 6.6.4.4.4 (b): Ise of n ≥ 3 bars evenly around a ring of radius
// R is n·Ab·R²/2 about any diameter, however the pattern is turned.
TEST(Slenderness, BarsSecondMomentAboutTheCentre)
{
    const DesignInput in = pier();
    const double expected = 6 * std::numbers::pi / 4 * 22 * 22 * 240 * 240;  // 131 373 864.95 mm⁴
    for (const double rotation : {0.0, 7.5, 15.0, 90.0}) {
        DesignSection s(in, rotation);
        EXPECT_NEAR(s.Ise(), expected, 1e-9 * expected) << rotation;
    }
}

// The 600 mm ring (wall 150 mm, 12 bars of 22 mm, fc 35 MPa) as a member
// braced against sidesway, lu = 6 m, k = 1, βdns = 0.6, its demand Mux only.
// Expected values by an independent hand calculation in double precision:
// Ig = π/64 (600⁴ − 300⁴) = 5.9641e9 mm⁴, r = 167.705 mm, k lu/r = 35.777,
// Ec = 4700√35 = 27 805.6 MPa (19.2.2.1(b)); (a) (EI)eff = 0.4 Ec Ig/1.6 =
// 4.1459e13 N·mm², Pc = π² (EI)eff/(k lu)² = 11 366.2 kN (6.6.4.4.2);
// (b) with Ise = 1.3137e8 mm⁴, Pc = 10 185.2 kN; (c) I from Table
// 6.6.3.1.1(b) at its cap 0.875 Ig, Pc = 24 863.6 kN.
TEST(Slenderness, NonSwayMagnificationOfARing)
{
    struct Case {
        const char* what;
        double lu;
        DesignInput::Stiffness ei;
        bool transverse;
        double Pu, Mu;
        std::optional<double> M1;
        double limit, Pc, Cm, M2, delta;  // delta 0: neglected; infinite: buckles
    };
    using S = DesignInput::Stiffness;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"(a), single curvature", 6000, S::a, false, 1500, 89.44271909999159, std::nullopt, 22, 11366.200429571596, 1,
         89.44271909999159, 1.2135337605722665},
        {"(b)", 6000, S::b, false, 1500, 89.44271909999159, std::nullopt, 22, 10185.211588765333, 1, 89.44271909999159,
         1.2443431032064112},
        {"(c)", 6000, S::c, false, 1500, 89.44271909999159, std::nullopt, 22, 24863.563439687867, 1, 89.44271909999159,
         1.0874754281097008},
        {"double curvature: within 34 + 12 M1/M2 = 40", 6000, S::a, false, 1500, 100, 50, 40, 0, 1, 100, 0},
        {"short: 17.9 <= 22", 3000, S::a, false, 1500, 100, std::nullopt, 22, 0, 1, 100, 0},
        {"Cm = 0.6 + 0.4/2", 6000, S::a, false, 3000, 100, -50, 28, 11366.200429571596, 0.8, 100, 1.2344166345452139},
        {"Cm = 0.8, delta at least 1", 6000, S::a, false, 1500, 100, -50, 28, 11366.200429571596, 0.8, 100, 1},
        {"transverse loads: Cm = 1", 6000, S::a, true, 1500, 100, -50, 28, 11366.200429571596, 1, 100,
         1.2135337605722665},
        {"M2,min = 1500 (15 + 18) mm governs, Cm = 1", 6000, S::a, false, 1500, 20, -10, 28, 11366.200429571596, 1,
         49.5, 1.2135337605722665},
        {"buckles: Pu >= 0.75 Pc", 12000, S::a, false, 2500, 100, std::nullopt, 22, 2841.550107392899, 1, 100, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignInput in = pier();
        in.lu = c.lu, in.ei = c.ei, in.transverse = c.transverse;
        const DesignSection section(in);
        const Slenderness s = MagnifyNonSway(in, c.Pu, c.Mu, c.M1, section.P0Code() / 1000, section.Ise());
        ASSERT_TRUE(s.checked);
        EXPECT_NEAR(s.r, 167.70509831248424, 1e-9);
        EXPECT_NEAR(s.kluR, c.lu / 167.70509831248424, 1e-9);
        EXPECT_NEAR(s.limit, c.limit, 1e-12);
        EXPECT_EQ(s.neglected, c.delta == 0);
        if (s.neglected)
            continue;
        EXPECT_NEAR(s.Ec, 27805.574980568195, 1e-9);
        EXPECT_NEAR(s.Pc, c.Pc, 1e-9 * c.Pc);
        EXPECT_NEAR(s.Cm, c.Cm, 1e-12);
        EXPECT_NEAR(s.M2, c.M2, 1e-12);
        EXPECT_EQ(s.buckles, std::isinf(c.delta));
        if (std::isinf(c.delta))
            EXPECT_TRUE(std::isinf(s.delta));
        else
            EXPECT_NEAR(s.delta, c.delta, 1e-12);
    }
    // Tension, and a short member, are not magnified.
    DesignInput in = pier();
    in.lu = 6000;
    EXPECT_FALSE(MagnifyNonSway(in, -500, 100, std::nullopt, 8000, 0).checked);
    in.lu = 0;
    EXPECT_FALSE(MagnifyNonSway(in, 1500, 100, std::nullopt, 8000, 0).checked);
}

// Each case's ratio Mc/φMn(Pu) against the fibre model in the case's own
// direction: inside, on and outside the design curve, in tension, above the
// axial cap, and in directions where the bars' orientation matters (four
// bars: toward a bar or between two; five bars turned 10°: +10° and −10°
// are not mirror images). ACI 318-19 10.5.1.1 (φMn ≥ Mu), Table 22.4.2.1
// (φPn,max), 22.4.3.1 (tension).
TEST(LoadCases, RatiosAgainstAnIndependentFibreModel)
{
    DesignInput four = pier();
    four.nbar = 4, four.dbar = 32;
    DesignInput five = pier();
    five.nbar = 5, five.dbar = 28, five.rotation = 10;
    // Table 22.4.2.1: φPn,max = 0.80·0.65·P0, P0 = 0.85 fc (Ag − Ast) + fy Ast
    // (22.4.2.2); 22.4.3.1: φPnt = 0.9 fy Ast.
    const double Ag = std::numbers::pi / 4 * (600.0 * 600 - 300 * 300);
    const double Ast = 12 * std::numbers::pi / 4 * 22 * 22;
    const double phiPnMax = 0.80 * 0.65 * (0.85 * 35 * (Ag - Ast) + 420 * Ast) / 1000;
    const double phiPnt = 0.9 * 420 * Ast / 1000;

    struct Case {
        const char* what;
        const DesignInput* in;
        double Pu, share, direction;  // Mu = share·φMn(fibres) at `direction` degrees from +y toward +x
        bool passes;
    };
    const DesignInput twelve = pier();
    const Case cases[] = {
        {"inside", &twelve, 1500, 0.5, 0, true},
        {"just inside", &twelve, 1500, 0.999, 0, true},
        {"just outside", &twelve, 1500, 1.001, 0, false},
        {"outside", &twelve, 2500, 1.5, 0, false},
        {"pure bending", &twelve, 0, 0.8, 0, true},
        {"tension", &twelve, -0.5 * phiPnt, 0.7, 0, true},
        {"tension, outside", &twelve, -0.5 * phiPnt, 1.2, 0, false},
        {"near the cap", &twelve, 0.98 * phiPnMax, 0.9, 0, true},
        {"four bars, toward a bar", &four, 1000, 0.9, 45, true},
        {"four bars, between bars", &four, 1000, 0.9, 0, true},
        {"four bars, 150 deg", &four, 1000, 1.05, 150, false},
        {"five turned, +10 deg", &five, 1200, 0.95, 10, true},
        {"five turned, -10 deg", &five, 1200, 0.95, -10, true},
        {"five turned, 100 deg", &five, 1200, 0.95, 100, true},
        {"five turned, 235 deg", &five, 1200, 1.02, 235, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double capacity = fibrePhiMn(*c.in, c.Pu, c.direction);
        const double Mu = c.share * capacity, rad = c.direction * std::numbers::pi / 180;
        const CaseResult r = checkOne(*c.in, {c.what, c.Pu, Mu * std::cos(rad), Mu * std::sin(rad), {}});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_NEAR(r.Mu, Mu, 1e-9 * Mu);
        EXPECT_NEAR(r.phiMn, capacity, 2e-5 * capacity);
        EXPECT_NEAR(r.ratio, c.share, 2e-5 * c.share);
        EXPECT_EQ(r.passes(), c.passes) << r.failures();
        EXPECT_TRUE(std::isfinite(r.rayRatio));
        // The ray from the origin reaches the curve beyond a point inside it.
        EXPECT_EQ(r.rayRatio < 1, c.share < 1) << r.rayRatio;
        if (c.in == &twelve) {
            EXPECT_NEAR(r.phiPnMax, phiPnMax, 1e-9 * phiPnMax);
            EXPECT_NEAR(r.phiPnt, phiPnt, 1e-9 * phiPnt);
        }
    }
    // Four bars: toward a bar and between two are different strengths, and
    // the pattern repeats every 90°.
    EXPECT_GT(std::fabs(fibrePhiMn(four, 1000, 45) / fibrePhiMn(four, 1000, 0) - 1), 0.02);
    const CaseResult a = checkOne(four, {"a", 1000, 200 * std::cos(0.3), 200 * std::sin(0.3), {}});
    const CaseResult b = checkOne(four, {"b", 1000, -200 * std::sin(0.3), 200 * std::cos(0.3), {}});
    EXPECT_NEAR(a.phiMn, b.phiMn, 1e-9 * a.phiMn);
}

// Beyond the axial range there is no φMn at Pu: the case fails its check
// with both numbers, and its ratio is the demand over the limit.
// The ray ratio, |(Mc, Pu)| over the distance to the design curve along the
// ray from the origin, against the fibre model: the curve's point whose
// angle atan2(min(φPn, φPn,max), φMn) is the ray's, by bisection over the
// depth (ACI 318-19 Table 21.2.2 for φ, Table 22.4.2.1 for the cap), rays
// inside and outside, in tension, across the flat top and along both axes.
TEST(LoadCases, RayRatioAgainstTheFibreModel)
{
    DesignInput five = pier();
    five.nbar = 5, five.dbar = 28, five.rotation = 10;
    const double Ag = std::numbers::pi / 4 * (600.0 * 600 - 300 * 300);
    const auto fibreRay = [](const DesignInput& in, double Pu, double Mu, double face, double cap) {
        const test::FibreSection fibres(in, Beta1(in.convention->beta1, in.fc), in.fy, face);
        const double epsTy = in.fy / 200000;
        const auto point = [&](double u, double& P, double& M) {
            const test::FibreState f = fibres.at(in.h * u / (1 - u));
            const double phi = test::AciPhi(f.epsT, epsTy, epsTy + 0.003, 0.65);
            P = std::min(phi * f.P, cap * 1000), M = phi * f.M;
        };
        const double target = std::atan2(Pu * 1000, Mu * 1e6);
        double lo = 1e-9, hi = 1 - 1e-12, P = 0, M = 0;
        for (int i = 0; i < 80; ++i) {
            const double u = (lo + hi) / 2;
            point(u, P, M);
            (std::atan2(P, M) < target ? lo : hi) = u;
        }
        point((lo + hi) / 2, P, M);
        return std::hypot(Pu * 1000, Mu * 1e6) / std::hypot(P, M);
    };
    struct Ray {
        const char* what;
        const DesignInput* in;
        double Pu, Mu, direction;  // kN, kN-m, degrees
    };
    const DesignInput twelve = pier();
    const double Ast12 = 12 * std::numbers::pi / 4 * 22 * 22;
    const double cap12 = 0.80 * 0.65 * (0.85 * 35 * (Ag - Ast12) + 420 * Ast12) / 1000;
    const double phiPnt12 = 0.9 * 420 * Ast12 / 1000;
    const Ray rays[] = {
        {"inside", &twelve, 1500, 150, 0},
        {"outside", &twelve, 2500, 600, 0},
        {"pure bending", &twelve, 0, 300, 0},
        {"tension", &twelve, -800, 60, 0},
        {"across the flat top", &twelve, 0.95 * cap12, 40, 0},
        {"along the axis, compression", &twelve, 3000, 0, 0},
        {"along the axis, tension", &twelve, -0.5 * phiPnt12, 0, 0},
        {"five turned, 100 deg", &five, 1200, 250, 100},
        {"five turned, 235 deg", &five, 400, 350, 235},
    };
    for (const Ray& c : rays) {
        SCOPED_TRACE(c.what);
        const double Ast = c.in->nbar * std::numbers::pi / 4 * c.in->dbar * c.in->dbar;
        const double cap = 0.80 * 0.65 * (0.85 * 35 * (Ag - Ast) + 420 * Ast) / 1000;
        const double rad = c.direction * std::numbers::pi / 180;
        const CaseResult r = checkOne(*c.in, {c.what, c.Pu, c.Mu * std::cos(rad), c.Mu * std::sin(rad), {}});
        ASSERT_TRUE(r.ok()) << r.error;
        const double expected =
            c.Mu == 0 ? (c.Pu > 0 ? c.Pu / cap : c.Pu / -phiPnt12) : fibreRay(*c.in, c.Pu, c.Mu, c.direction, cap);
        EXPECT_NEAR(r.rayRatio, expected, 1e-4 * expected);
    }
}

TEST(LoadCases, BeyondTheAxialRangeFailsWithBothNumbers)
{
    const DesignInput in = pier();
    const DesignSection s(in);
    const double phiPnMax = 0.80 * 0.65 * s.P0Code() / 1000;
    const CaseResult above = checkOne(in, {"above", 1.1 * phiPnMax, 50, 0, {}});
    EXPECT_FALSE(above.passes());
    EXPECT_TRUE(std::isnan(above.phiMn));
    EXPECT_NEAR(above.ratio, 1.1, 1e-12);
    EXPECT_NE(above.failures().find("phiPn,max"), std::string::npos) << above.failures();
    EXPECT_NE(above.failures().find("Table 22.4.2.1"), std::string::npos) << above.failures();

    const double phiPnt = 0.9 * 420 * s.Ast() / 1000;
    const CaseResult pulled = checkOne(in, {"pulled", -1.25 * phiPnt, 0, 0, {}});
    EXPECT_FALSE(pulled.passes());
    EXPECT_NEAR(pulled.ratio, 1.25, 1e-12);
    EXPECT_NE(pulled.failures().find("22.4.3.1"), std::string::npos) << pulled.failures();

    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const CaseResult r = checkOne(in, {"bad", bad, 10, 0, {}});
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.passes());
    }
}

// A slender case: the magnified moment is checked, the member that buckles
// fails with its own message, and δ beyond 1.4 fails 6.2.5.3 (SNI
// 2847:2019 6.2.6) even where φMn would carry Mc.
TEST(LoadCases, SlenderMembersAreCheckedWithTheMagnifiedMoment)
{
    DesignInput in = pier();
    in.lu = 6000;
    const CaseResult r = checkOne(in, {"magnified", 1500, 80, 40, {}});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NEAR(r.Mc, 108.54175926522169, 1e-9);  // δ = 1.21353, by hand above
    EXPECT_NEAR(r.ratio, r.Mc / r.phiMn, 1e-12);
    EXPECT_TRUE(r.passes());

    in.lu = 12000;
    const CaseResult buckles = checkOne(in, {"buckles", 2500, 100, 0, {}});
    EXPECT_FALSE(buckles.passes());
    EXPECT_NE(buckles.failures().find("0.75 Pc"), std::string::npos) << buckles.failures();
    EXPECT_NE(buckles.failures().find("6.6.4.5.2"), std::string::npos) << buckles.failures();
    EXPECT_NEAR(buckles.ratio, 1.173068644702395, 1e-9);  // 2500 / (0.75 · 2841.55)

    for (const char* code : {"aci318-19", "sni2847-2019"}) {
        DesignInput at = pier(code);
        at.lu = 6000;
        const CaseResult big = checkOne(at, {"second order", 3000, 100, 0, {}});  // δ = 1.5430
        EXPECT_FALSE(big.passes()) << code;
        EXPECT_LT(big.Mc, big.phiMn) << code;
        const std::string clause = std::string_view(code) == "aci318-19" ? "6.2.5.3" : "6.2.6";
        EXPECT_NE(big.failures().find("1.4 M2"), std::string::npos) << big.failures();
        EXPECT_NE(big.failures().find(clause), std::string::npos) << big.failures();
    }
}

// Against the weakest direction the capacity is the least of every
// direction's: no case's ratio is smaller than in any direction it bends in.
TEST(LoadCases, TheWeakestDirectionIsNeverStronger)
{
    DesignInput in = pier();
    in.nbar = 5, in.dbar = 28, in.rotation = 10;
    for (const double Pu : {-300.0, 0.0, 1200.0, 2500.0}) {
        const CaseResult weakest = checkOne(in, {"w", Pu, 100, 0, {}}, Direction::weakest);
        ASSERT_TRUE(weakest.ok()) << weakest.error;
        for (double deg = 0; deg < 360; deg += 7.5) {
            const double rad = deg * std::numbers::pi / 180;
            const CaseResult r = checkOne(in, {"d", Pu, 100 * std::cos(rad), 100 * std::sin(rad), {}});
            EXPECT_LE(weakest.phiMn, r.phiMn * (1 + 1e-9)) << Pu << " kN at " << deg;
        }
    }
}

// A section the engine refuses (the window's solver takes dbar 0 as typed)
// gives every case an error that names the input, never no result at all.
TEST(LoadCases, ASectionThatCannotBeCheckedGivesEveryCaseItsReason)
{
    DesignInput in = pier();
    in.dbar = 0;
    const LoadCase cases[] = {{"A", 100, 10, 0, {}}, {"B", 200, 0, 20, {}}};
    const std::vector<CaseResult> r = CheckCases(in, cases, Direction::given);
    ASSERT_EQ(r.size(), 2u);
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].name, cases[i].name);
        EXPECT_FALSE(r[i].ok());
        EXPECT_EQ(r[i].error, "the section cannot be checked: dbar is 0: the bar diameter must be greater than 0");
    }
    EXPECT_EQ(GoverningCase(r), 0);
}

// The governing case: one that cannot be checked, then one that fails, then
// the largest ratio; the verdict is the governing case's.
TEST(LoadCases, TheGoverningCase)
{
    const auto make = [](double ratio, bool fails, bool error) {
        CaseResult c;
        c.ratio = ratio;
        if (fails)
            c.checks.push_back({"Mc <= 1.4 M2", 2, 1, "kN-m", {}, {}});
        if (error)
            c.error = "the loads must be finite numbers";
        return c;
    };
    struct Case {
        std::vector<CaseResult> cases;
        int governing;
    };
    const Case cases[] = {
        {{}, -1},
        {{make(0.4, false, false)}, 0},
        {{make(0.4, false, false), make(0.9, false, false), make(0.7, false, false)}, 1},
        {{make(0.9, false, false), make(0.6, true, false)}, 1},
        {{make(1.2, true, false), make(0.1, false, true), make(0.9, false, false)}, 1},
        {{make(0.5, false, false), make(0.5, false, false)}, 0},  // the first of equals
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoverningCase(c.cases), c.governing);
}

// A batch row that prints no case keeps only the governing one: the same
// case, count, verdict and message as the whole list gives, every case
// still handed on in order for the case table. The cases hold equal ratios
// (the first governs), a failing case after a passing one of a larger
// ratio, a case beyond the axial range, and a section that cannot be checked.
TEST(LoadCases, KeepingTheGoverningCaseAloneChangesNothingPrinted)
{
    DesignInput refused = pier();
    refused.dbar = 0;
    struct Case {
        const char* what;
        DesignInput in;
        std::vector<LoadCase> cases;
    };
    const Case cases[] = {
        {"equal ratios", pier(), {{"A", 500, 100, 0, {}}, {"B", 500, 0, 100, {}}, {"C", 200, 50, 0, {}}}},
        {"a failing case", pier(), {{"A", 500, 150, 0, {}}, {"B", 100, 10, 0, {}}, {"C", 20000, 10, 0, {}}}},
        {"all pass", pier(), {{"A", 0, 10, 0, {}}, {"B", 1000, 200, 100, {}}, {"C", 300, 0, 0, {}}}},
        {"cannot be checked", refused, {{"A", 100, 10, 0, {}}, {"B", 200, 0, 20, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionResult whole = Design(c.in, {});
        SectionResult folded = whole;
        CheckSectionCases(whole, c.cases, Direction::given, true);
        std::vector<std::string> seen;
        CheckSectionCasesFolded(folded, c.cases, Direction::given, true, [&](const CaseResult& r) {
            seen.push_back(r.name + " " + std::to_string(r.ratio) + " " + r.error);
        });
        ASSERT_GE(whole.governing, 0);
        ASSERT_EQ(seen.size(), whole.cases.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const CaseResult& r = whole.cases[i];
            EXPECT_EQ(seen[i], r.name + " " + std::to_string(r.ratio) + " " + r.error);
        }
        ASSERT_EQ(folded.cases.size(), 1u);
        EXPECT_EQ(folded.governing, 0);
        EXPECT_EQ(folded.casesChecked(), whole.casesChecked());
        const CaseResult& g = whole.cases[static_cast<std::size_t>(whole.governing)];
        EXPECT_EQ(folded.cases.front().name, g.name);
        EXPECT_EQ(std::to_string(folded.cases.front().ratio), std::to_string(g.ratio));
        EXPECT_EQ(folded.error, whole.error);
        EXPECT_EQ(folded.passes(), whole.passes());
    }
}

}  // namespace
}  // namespace silinder
