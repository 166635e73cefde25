// SPDX-License-Identifier: MIT
// The design values as the codes define them: N is the factored load Pu and
// every design value is read where φ·Pn = Pu; the limits of the axial range;
// β1, φ and the yield strength in P0 from the codes' tables; what the codes
// do not allow, as warnings; and no result that is not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/detailing.h"
#include "fibre_reference.h"

namespace silinder {
namespace {

DesignInput section(double h, double d1, double t, double nbar, double dbar, double fy, double fc,
                    std::string_view code = "aci318-19", Ties ties = Ties::tied)
{
    DesignInput in;
    in.h = h, in.d1 = d1, in.t = t, in.nbar = nbar, in.dbar = dbar, in.fy = fy, in.fc = fc;
    in.convention = FindConvention(code);
    in.ties = ties;
    return in;
}

// ACI 318-19 Table 22.2.2.4.3 and SNI 2847:2019 Tabel 22.2.2.4.3: 0.85 up to
// 28 MPa, 0.05 less per 7 MPa, 0.65 from 55 MPa; the window's own rule keeps
// 0.85 to 30 MPa and 0.65 above 58 MPa.
TEST(Beta1, FromTheCodesTable)
{
    const Convention& aci = *FindConvention("aci318-19");
    const Convention& sni = *FindConvention("sni2847-2019");
    struct Case {
        double fc, beta1;
    };
    for (const Case c : {Case{17, 0.85},
                         {28, 0.85},
                         {35, 0.80},
                         {42, 0.75},
                         {49, 0.70},
                         {54, 0.85 - 0.05 * 26 / 7},
                         {55, 0.65},
                         {56, 0.65},
                         {80, 0.65}}) {
        SCOPED_TRACE(c.fc);
        EXPECT_NEAR(Beta1(aci.beta1, c.fc), c.beta1, 1e-12);
        EXPECT_NEAR(Beta1(sni.beta1, c.fc), c.beta1, 1e-12);
    }
    EXPECT_EQ(Beta1(aci.beta1, 55), 0.65);  // the table's step, exactly
    EXPECT_NEAR(Beta1(kSilinderConvention.beta1, 58), 0.65, 1e-15);
    EXPECT_EQ(Beta1(kSilinderConvention.beta1, 59), 0.65);
    // 1200 mm, fc 55 MPa: a = 0.65 c.
    const SectionResult r = Design(section(1200, 75, 200, 24, 29, 420, 55), {.weakest = false});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NEAR(r.state.a / r.state.c, 0.65, 1e-12);
}

// φ by Table 21.2.2 at the limits themselves: tension-controlled from
// εt = εty + 0.003 (SNI: 0.005) with φ exactly 0.90, compression-controlled
// up to εty with φ 0.65 tied and 0.75 spiral, linear between; the class and
// φ of each named point agree.
TEST(StrengthReduction, ExactAtTheLimits)
{
    for (const char* code : {"aci318-19", "sni2847-2019"}) {
        for (const Ties ties : {Ties::tied, Ties::spiral}) {
            SCOPED_TRACE(std::string(code) + (ties == Ties::spiral ? " spiral" : " tied"));
            const DesignInput in = section(600, 60, 150, 12, 25, 420, 35, code, ties);
            const Diagram d = InteractionDiagram(in);
            const double phiC = ties == Ties::spiral ? 0.75 : 0.65;
            for (const DiagramPoint& p : d.named) {
                if (p.name == "tension-controlled" || p.name == "pure tension") {
                    EXPECT_EQ(p.phi, 0.90) << p.name;
                }
                if (p.name == "balanced" || p.name == "P0" || p.name == "Pn,max") {
                    EXPECT_EQ(p.phi, phiC) << p.name;
                }
            }
            const DesignSection s(in);
            const double epsTy = 420.0 / 200000, limit = std::string(code) == "aci318-19" ? epsTy + 0.003 : 0.005;
            const Reduction tc = s.reductionAt(s.depthForStrain(limit));
            EXPECT_EQ(tc.strainClass, StrainClass::tensionControlled);
            EXPECT_EQ(tc.phi, 0.90);
            const Reduction mid = s.reductionAt(s.depthForStrain((limit + epsTy) / 2));
            EXPECT_EQ(mid.strainClass, StrainClass::transition);
            EXPECT_NEAR(mid.phi, (0.90 + phiC) / 2, 1e-12);
        }
    }
}

// Under a code N is Pu and the design moment is read where φ·Pn = Pu, on an
// independent fibre model of the same section (tests/fibre_reference.h) with
// φ from Table 21.2.2: tension, tension-controlled, the transition,
// compression-controlled, and up to the cap.
TEST(DesignAtPu, AgreesWithAnIndependentFibreModel)
{
    struct Case {
        const char* what;
        DesignInput in;
    };
    DesignInput twoRings = section(2000, 90, 300, 48, 29, 550, 50);
    twoRings.nbar2 = 32, twoRings.dbar2 = 22, twoRings.d2 = 80;
    // Precast, whose least cover is 15 mm to 40 mm (ACI 318-19 Table
    // 20.6.1.3.3): the 600 mm ring's bars lie 30.5 mm from its hole.
    DesignInput precast = section(600, 60, 100, 12, 19, 400, 40);
    precast.coverMin = 30;
    const Case cases[] = {
        {"600 ring", precast},
        {"pile, spiral", section(800, 70, 150, 16, 22, 420, 35, "aci318-19", Ties::spiral)},
        {"pier, SNI", section(1500, 75, 250, 30, 29, 420, 30, "sni2847-2019")},
        {"two rings, turned",
         [&] {
             DesignInput in = twoRings;
             in.rotation = 2.5;
             return in;
         }()},
    };
    for (const Case& c : cases) {
        const DesignSection engine(c.in);
        const double cap = engine.P0Code() * (c.in.ties == Ties::spiral ? 0.85 * 0.75 : 0.80 * 0.65) / 1000;
        const double Pt = -c.in.fy * engine.Ast() / 1000;
        const double phiC = c.in.ties == Ties::spiral ? 0.75 : 0.65;
        const double epsTy = c.in.fy / 200000;
        const double limit = std::string_view(c.in.convention->name) == "aci318-19" ? epsTy + 0.003 : 0.005;
        const test::FibreSection fibres(c.in, Beta1(c.in.convention->beta1, c.in.fc), c.in.fy);
        for (const double share : {-0.8, -0.2, 0.0, 0.05, 0.15, 0.3, 0.5, 0.7, 0.9, 0.999}) {
            DesignInput in = c.in;
            in.N = share < 0 ? -share * 0.9 * Pt : share * cap;
            SCOPED_TRACE(std::string(c.what) + ", Pu " + std::to_string(in.N));
            const SectionResult r = Design(in, {.weakest = false});
            ASSERT_TRUE(r.passes()) << r.error;
            const auto phi = [&](double epsT) { return test::AciPhi(epsT, epsTy, limit, phiC); };
            const double depth = test::DesignDepth(fibres, in.h, in.N * 1000, phi);
            const test::FibreState f = fibres.at(depth);
            EXPECT_NEAR(r.phiPn, in.N, 1e-9 * std::fabs(cap));
            EXPECT_NEAR(r.reduction.phi * r.Pn, in.N, 1e-6 * cap);
            EXPECT_NEAR(r.Pn, f.P / 1000, 1e-5 * cap);
            EXPECT_NEAR(r.reduction.phi, phi(f.epsT), 1e-5);
            EXPECT_NEAR(r.phiMn, phi(f.epsT) * f.M / 1e6, 2e-5 * std::fabs(r.phiMn) + 1e-6);
            EXPECT_NEAR(r.phiMn, r.reduction.phi * r.Mn, 1e-9 * std::fabs(r.phiMn));
        }
    }
}

// 600 mm ring, 12 bars of 19 mm, fy 400, fc 40, tied, Pu = 3000 kN: read at
// φ·Pn = Pu the section is compression-controlled, Pn = Pu/0.65 = 4615.4 kN,
// and φMn = 265.5 kN-m; the earlier reading at Pn = 3000 kN gave 364.5, 37 %
// more than the code gives.
TEST(DesignAtPu, IsNotTheNominalPointTimesPhi)
{
    DesignInput in = section(600, 60, 100, 12, 19, 400, 40);
    in.coverMin = 30;  // precast (Table 20.6.1.3.3): its bars lie 30.5 mm from the hole
    in.N = 3000;
    const SectionResult r = Design(in, {.weakest = false});
    ASSERT_TRUE(r.passes()) << r.error;
    EXPECT_EQ(r.reduction.strainClass, StrainClass::compressionControlled);
    EXPECT_NEAR(r.Pn, 3000 / 0.65, 1e-6);
    EXPECT_NEAR(r.phiMn, 265.54, 0.01);
    DesignInput nominal = in;
    nominal.convention = &kSilinderConvention;
    EXPECT_GT(Design(nominal, {.weakest = false}).Mn * 0.65, r.phiMn * 1.05);
}

// A factored load beyond φPn,max (Table 22.4.2.1) or beyond the design tension
// capacity φ·fy·Ast (22.4.3.1) fails its check, both numbers named; nothing
// that has no point on the design curve is reported.
TEST(DesignAtPu, BeyondTheAxialRangeFailsItsCheck)
{
    DesignInput base = section(600, 60, 100, 12, 19, 400, 40);
    base.coverMin = 30;  // precast (Table 20.6.1.3.3): its bars lie 30.5 mm from the hole
    struct Case {
        double Pu;
        const char* message;
    };
    const Case cases[] = {
        {5500, "Pu = 5500.0 kN > phiPn,max = 3424.7 kN (ACI 318-19 Table 22.4.2.1)"},
        {3500, "Pu = 3500.0 kN > phiPn,max = 3424.7 kN (ACI 318-19 Table 22.4.2.1)"},
        {-1300, "-Pu = 1300.0 kN > phiPnt = 1224.8 kN (ACI 318-19 22.4.3.1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pu);
        DesignInput in = base;
        in.N = c.Pu;
        const SectionResult r = Design(in, {.weakest = false});
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.passes());
        EXPECT_EQ(r.error, c.message);
        EXPECT_TRUE(std::isnan(r.Mn));
        EXPECT_TRUE(std::isnan(r.phiMn));
        EXPECT_NEAR(r.PnMax, 5268.8, 0.05);
    }
    DesignInput inside = base;
    inside.N = 3424;
    EXPECT_TRUE(Design(inside, {.weakest = false}).passes());
}

// ACI 318-19 22.4.2.1 limits fy to 550 MPa in P0: 1200 mm, t 200, 24 bars of
// 29 mm, fy 690, fc 35, tied: φPn,max = 0.80·0.65·(0.85·35·(Ag − Ast) +
// 550·Ast) = 14 009 kN. SNI 2847:2019 Tabel 20.2.2.4a lets design use no more
// than 550 MPa at all, which the design values then use, with a warning.
TEST(YieldStrength, LimitedAsTheCodesLimitIt)
{
    const double pi = std::numbers::pi;
    const double Ag = pi / 4 * (1200.0 * 1200 - 800.0 * 800), Ast = 24 * pi / 4 * 29 * 29;
    const double P0 = 0.85 * 35 * (Ag - Ast) + 550 * Ast;
    for (const char* code : {"aci318-19", "sni2847-2019"}) {
        SCOPED_TRACE(code);
        const SectionResult r = Design(section(1200, 75, 200, 24, 29, 690, 35, code), {.weakest = false});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(r.phiPnMax, 0.80 * 0.65 * P0 / 1000, 1e-6);
        EXPECT_NEAR(r.phiPnMax, 14009, 0.5);
        ASSERT_FALSE(r.warnings.empty());
        EXPECT_EQ(r.warnings.back().rule, "steel");
    }
    const SectionResult sni = Design(section(1200, 75, 200, 24, 29, 690, 35, "sni2847-2019"), {.weakest = false});
    EXPECT_EQ(sni.warnings.back().message, "fy 690.0 MPa is above the 550 MPa that design may use (SNI 2847:2019 "
                                           "Tabel 20.2.2.4a); the design values use fy = 550 MPa");
    EXPECT_NEAR(sni.Ptension, -550 * Ast / 1000, 1e-6);
}

// Every "shall" of the codes' detailing is a check of the verdict with both
// numbers, each just inside and just outside its limit, under both codes:
// fc at least 17 MPa (Table 19.2.1.1); 4 bars within ties, 6 within a
// spiral, a pile's PC bars among them (10.7.3.1); ρ from 1 % to 8 %
// (10.6.1.1), the least ratio lifted for a pile prestressed to 1.55 MPa or
// more; the clear spacing max(1.5 dbar, 40 mm) in a ring and between two
// rings (25.2.3); the clear cover, to the ties where they are given, of each
// ring and of the PC bars (20.6.1.3.1). The limits worked by hand on a
// 500 mm ring, t 120, 12 Ø19 at d1 60 (bar centres on R = 190 mm, the hole's
// radius 130, Ag = 143 256.6 mm²): ρ = 8 % at dbar 34.87 and 1 % at 12.33;
// 2 R sin(π/n) − 19 ≥ 40 up to n = 20; d1 − 9.5 ≥ 40 from d1 49.5 and
// (250 − d1 − 9.5) − 130 ≥ 40 up to d1 70.5.
// A spun pile of 24 PC bars of 9.2 mm without ordinary bars, prestressed to
// sigmaCe, its PC bars on a circle of pcd (0: the middle of the wall).
void spunPile(DesignInput& in, double sigmaCe, double pcd = 0)
{
    in.h = 600, in.t = 150, in.nbar = 0, in.dbar = 0, in.fc = 52;
    in.pcN = 24, in.pcDiameter = 9.2, in.sigmaCe = sigmaCe, in.pcPcd = pcd;
}

// Bars no section holds, under every convention: each case worked by hand on
// a 600 mm ring, t 150 (the hole's radius 150 mm), 12 Ø22 at d1 60 (R 240).
TEST(ImpossibleBars, WhichBarsAndByHowMuch)
{
    using Change = void (*)(DesignInput&);
    struct Case {
        const char* what;
        Change change;
        std::string_view message;  // empty: the section can exist
    };
    const Case cases[] = {
        {"the section as it is", [](DesignInput&) {}, {}},
        // R = 300 - 5 = 295: 295 + 11 = 306, 6 mm beyond the face of 300.
        {"d1 5", [](DesignInput& in) { in.d1 = 5; }, "bars of the outer ring reach 6.0 mm outside the outer face"},
        // R = 289: the bars touch the face, and may.
        {"d1 11, touching", [](DesignInput& in) { in.d1 = 11; }, {}},
        // The hole's radius 300 - 60 = 240 = R: the bars' inner half, 11 mm, in it.
        {"t 60", [](DesignInput& in) { in.t = 60; }, "bars of the outer ring reach 11.0 mm into the hole"},
        // 48 bars on R 240: centres 2·240·sin(π/48) = 31.4 mm apart, under 40.
        {"48 Ø40", [](DesignInput& in) { in.nbar = 48, in.dbar = 40; },
         "bars of the outer ring overlap: centres 31.4 mm apart, dbar 40.0 mm"},
        // An inner ring on R2 = 150 + 70 = 220: 240 - 220 - 22 = -2 mm.
        {"rings 2 mm over", [](DesignInput& in) { in.nbar2 = 12, in.dbar2 = 22, in.d2 = 70; },
         "the outer and inner rings overlap by 2.0 mm"},
        {"rings apart", [](DesignInput& in) { in.nbar2 = 12, in.dbar2 = 22, in.d2 = 40; }, {}},
        // 200 PC bars of 64 mm² (a round bar of 9.03 mm) on the middle of the wall,
        // R = (600 - 150)/2 = 225: centres 450·sin(π/200) = 7.1 mm apart.
        {"200 PC bars", [](DesignInput& in) { in.pcN = 200, in.pcDiameter = 9.2, in.sigmaCe = 5; },
         "the PC bars overlap: centres 7.1 mm apart, diameter 9.0 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Convention* code : Conventions()) {
            const Convention& conv = *code;
            DesignInput in;
            in.h = 600, in.t = 150, in.d1 = 60, in.nbar = 12, in.dbar = 22, in.fy = 420, in.fc = 35;
            in.convention = &conv;
            c.change(in);
            const auto why = ImpossibleBars(in);
            if (c.message.empty()) {
                EXPECT_FALSE(why) << *why;
                continue;
            }
            ASSERT_TRUE(why);
            EXPECT_EQ(*why, std::string(c.message) + ": no section holds them");
            // The engine refuses it with the same words.
            const SectionResult r = Design(in);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, *why);
        }
    }
}

TEST(DetailingChecks, EachShallJustInsideAndJustOutside)
{
    using Change = void (*)(DesignInput&);
    struct Case {
        const char* what;
        Change change;
        std::string_view check;
        bool holds;
    };
    const Case cases[] = {
        {"fc 17", [](DesignInput& in) { in.fc = 17; }, "fc,min <= fc", true},
        {"fc 16.9", [](DesignInput& in) { in.fc = 16.9; }, "fc,min <= fc", false},
        {"4 tied", [](DesignInput& in) { in.nbar = 4, in.dbar = 25; }, "bars,min <= bars within ties", true},
        {"3 tied", [](DesignInput& in) { in.nbar = 3, in.dbar = 25; }, "bars,min <= bars within ties", false},
        {"6 in a spiral", [](DesignInput& in) { in.nbar = 6, in.dbar = 25, in.ties = Ties::spiral; },
         "bars,min <= bars within a spiral", true},
        {"5 in a spiral", [](DesignInput& in) { in.nbar = 5, in.dbar = 25, in.ties = Ties::spiral; },
         "bars,min <= bars within a spiral", false},
        {"rho 7.97 %", [](DesignInput& in) { in.dbar = 34.8; }, "rho <= rho,max", true},
        {"rho 8.06 %", [](DesignInput& in) { in.dbar = 35; }, "rho <= rho,max", false},
        {"rho 1.01 %", [](DesignInput& in) { in.dbar = 12.4; }, "rho,min <= rho", true},
        {"rho 0.98 %", [](DesignInput& in) { in.dbar = 12.2; }, "rho,min <= rho", false},
        {"20 bars, 40.4 mm clear", [](DesignInput& in) { in.nbar = 20; }, "s,min <= s of the outer ring", true},
        {"21 bars, 37.6 mm clear", [](DesignInput& in) { in.nbar = 21; }, "s,min <= s of the outer ring", false},
        {"d1 49.5", [](DesignInput& in) { in.d1 = 49.5; }, "cover,min <= cover of the outer ring", true},
        {"d1 49.4", [](DesignInput& in) { in.d1 = 49.4; }, "cover,min <= cover of the outer ring", false},
        {"d1 60 to ties of 10", [](DesignInput& in) { in.dtie = 10; }, "cover,min <= cover of the outer ring", true},
        {"d1 59 to ties of 10", [](DesignInput& in) { in.d1 = 59, in.dtie = 10; },
         "cover,min <= cover of the outer ring", false},
        {"d1 70.5", [](DesignInput& in) { in.d1 = 70.5; }, "cover,min <= cover of the outer ring to the hole", true},
        {"d1 70.6", [](DesignInput& in) { in.d1 = 70.6; }, "cover,min <= cover of the outer ring to the hole", false},
        // A 700 mm ring, t 200, with 12 Ø16 inside the 12 Ø19: the rings' centres on
        // R = 290 and R2 = 150 + d2 lie 290 − 232.5 − 17.5 = 40 mm clear at d2 82.5.
        {"two rings 40 mm clear",
         [](DesignInput& in) { in.h = 700, in.t = 200, in.nbar2 = 12, in.dbar2 = 16, in.d2 = 82.5; },
         "s,min <= s between the rings", true},
        {"two rings 39.9 mm clear",
         [](DesignInput& in) { in.h = 700, in.t = 200, in.nbar2 = 12, in.dbar2 = 16, in.d2 = 82.6; },
         "s,min <= s between the rings", false},
        // The spun pile prestressed to 7.92 MPa.
        {"PC bars 40.4 mm from the face", [](DesignInput& in) { spunPile(in, 7.92, 510); },
         "cover,min <= cover of the PC bars", true},
        {"PC bars 39.5 mm from the face", [](DesignInput& in) { spunPile(in, 7.92, 511.8); },
         "cover,min <= cover of the PC bars", false},
        {"PC bars 38.8 mm from the hole", [](DesignInput& in) { spunPile(in, 7.92, 386.8); },
         "cover,min <= cover of the PC bars to the hole", false},
        {"a pile at 1.5 MPa needs 1 %", [](DesignInput& in) { spunPile(in, 1.5); }, "rho,min <= rho", false},
        {"24 PC bars are bars within ties", [](DesignInput& in) { spunPile(in, 7.92); }, "bars,min <= bars within ties",
         true},
    };
    for (const std::string_view code : {"aci318-19", "sni2847-2019"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + ": " + c.what);
            DesignInput in = section(500, 60, 120, 12, 19, 400, 30, code);
            c.change(in);
            const std::vector<Check> checks = DetailingChecks(in);
            const auto it =
                std::find_if(checks.begin(), checks.end(), [&](const Check& k) { return k.what == c.check; });
            ASSERT_NE(it, checks.end());
            EXPECT_EQ(it->ok(), c.holds) << it->text();
            EXPECT_EQ(it->code, FindConvention(code)->clause.code);
            // The verdict takes it: the others hold, so the section passes exactly when it does.
            for (const Check& k : checks)
                EXPECT_TRUE(&k == &*it || k.ok()) << k.text();
            const SectionResult r = Design(in, {.weakest = false});
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.passes(), c.holds) << r.error;
            if (!c.holds) {
                EXPECT_NE(r.error.find(it->text()), std::string::npos) << r.error;
            }
        }
    }
    // A pile prestressed to 1.55 MPa or more has no least ratio to meet.
    DesignInput pile = section(600, 60, 150, 0, 0, 400, 52);
    pile.pcN = 24, pile.pcDiameter = 9.2, pile.sigmaCe = 7.92;
    for (const Check& k : DetailingChecks(pile))
        EXPECT_NE(k.what, "rho,min <= rho");
}

// The texts of the checks, and what stays a warning: under a code only what
// is no "shall" (fy above what design may use, which it takes at its limit);
// under the window's rules every limit, as a warning with its numbers.
TEST(DetailingChecks, TheirTextsAndWhatStaysAWarning)
{
    DesignInput crowded = section(1000, 60, 150, 40, 40, 420, 35);  // 12.6 %, 29 mm clear
    std::vector<std::string> failed;
    for (const Check& c : DetailingChecks(crowded)) {
        if (!c.ok())
            failed.push_back(c.text());
    }
    EXPECT_EQ(failed, (std::vector<std::string>{
                          "s,min = 60.0 mm > s of the outer ring = 29.0 mm (ACI 318-19 25.2.3)",
                          "rho = 12.55 % > rho,max = 8.00 % (ACI 318-19 10.6.1.1)",
                      }));
    EXPECT_TRUE(DetailingWarnings(crowded).empty());
    DesignInput three = section(500, 60, 120, 3, 25, 400, 30);
    const std::vector<Check> counted = DetailingChecks(three);
    EXPECT_EQ(counted.back().text(), "bars,min = 4 > bars within ties = 3 (ACI 318-19 10.7.3.1)");

    const std::vector<Warning> fy = DetailingWarnings(section(500, 60, 120, 12, 19, 1100, 30, "sni2847-2019"));
    ASSERT_EQ(fy.size(), 1u);
    EXPECT_EQ(fy[0].message, "fy 1100.0 MPa is above the 550 MPa that design may use (SNI 2847:2019 Tabel "
                             "20.2.2.4a); the design values use fy = 550 MPa");

    crowded.convention = &kSilinderConvention;
    EXPECT_TRUE(DetailingChecks(crowded).empty());
    std::vector<std::string> rules;
    for (const Warning& w : DetailingWarnings(crowded))
        rules.push_back(w.rule);
    EXPECT_EQ(rules, (std::vector<std::string>{"spacing", "ratio"}));
}

// The weakest direction is the least over every rotation, with two rings as
// with one: a dense scan of 2000 rotations of the half period finds nothing
// weaker. The two-ring pier once gave a local minimum at 9.6° though 2.3° was
// weaker.
TEST(WeakestDirection, IsTheLeastOfADenseScan)
{
    struct Case {
        const char* what;
        DesignInput in;
        double share;  // of the design axial cap, or of P0 without a code
    };
    DesignInput twoRings = section(2000, 90, 300, 48, 29, 550, 50);
    twoRings.nbar2 = 32, twoRings.dbar2 = 22, twoRings.d2 = 80;
    DesignInput nominal = twoRings;
    nominal.convention = &kSilinderConvention;
    const Case cases[] = {
        {"two rings, ACI", twoRings, 0.6},
        {"two rings, nominal", nominal, 0.4},
        {"24 thin bars with a kink", section(307.4, 28.87, 74.05, 24, 8.03, 420, 39.9, "silinder"), 0.2},
        {"5 bars, spiral", section(500, 60, 120, 5, 25, 420, 35, "aci318-19", Ties::spiral), 0.3},
        {"8 bars, SNI", section(600, 60, 150, 8, 25, 420, 30, "sni2847-2019"), 0.1},
        {"12 bars in tension", section(500, 60, 120, 12, 19, 400, 30, "aci318-19"), -0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignInput in = c.in;
        DesignSection s(in);
        const bool code = in.convention->factored();
        const double cap = code ? 0.80 * in.convention->phiCompression(in.ties) * s.P0Code() : s.P0();
        in.N = (c.share >= 0 ? c.share * cap : c.share * 0.9 * -s.Ptension()) / 1000;
        const Weakest w = WeakestDirection(in);
        ASSERT_TRUE(w.ok);
        const double half = PatternPeriod(in) / 2;
        double least = std::numeric_limits<double>::infinity();
        for (int k = 0; k <= 2000; ++k) {
            s.turn(half * k / 2000);
            if (code) {
                const auto p = s.designAt(in.N * 1000);
                ASSERT_TRUE(p);
                least = std::min(least, p->reduction.phi * p->state.M / 1e6);
            } else {
                const auto st = s.solve(in.N * 1000);
                ASSERT_TRUE(st);
                least = std::min(least, st->M / 1e6);
            }
        }
        EXPECT_LE(code ? w.phiMn : w.Mn, least * (1 + 1e-7)) << w.rotation;
        EXPECT_GE(w.rotation, 0);
        EXPECT_LE(w.rotation, half);
    }
}

// A rotation is an angle: 1e18° turns the bars as 1e18 mod 360 = 280° does,
// and 1e308° as its own remainder; and no result that is not a finite number
// is ever called ok.
TEST(Design, ResultsAreNumbersOrRefused)
{
    DesignInput in = section(500, 60, 120, 12, 19, 400, 30);
    in.N = 300;
    DesignInput huge = in, reduced = in;
    huge.rotation = 1e18;
    reduced.rotation = std::fmod(1e18, 360.0);
    EXPECT_EQ(reduced.rotation, 280);
    EXPECT_EQ(Design(huge, {.weakest = false}).phiMn, Design(reduced, {.weakest = false}).phiMn);
    huge.rotation = 1e308;
    reduced.rotation = std::fmod(1e308, 360.0);
    EXPECT_EQ(Design(huge, {.weakest = false}).phiMn, Design(reduced, {.weakest = false}).phiMn);

    // Inputs whose forces would not be finite are refused by name, in the
    // table of Design.BadInputIsRefusedWithTheRule; the rest must be numbers.
    std::mt19937_64 rng(20);
    const auto wild = [&] {
        return std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(rng), int(rng() % 2000) - 1000);
    };
    for (int i = 0; i < 3000; ++i) {
        DesignInput r = section(wild(), 0, 0, 1 + static_cast<double>(rng() % 30), wild(), wild(), wild(),
                                i % 2 ? "aci318-19" : "silinder");
        r.t = r.h * std::uniform_real_distribution<double>(0.01, 0.5)(rng);
        r.d1 = r.h * std::uniform_real_distribution<double>(0, 0.5)(rng);
        r.rotation = wild();
        r.N = (rng() % 2 ? 1 : -1) * wild();
        const SectionResult out = Design(r, {.weakest = i % 10 == 0});
        if (!out.passes())
            continue;
        SCOPED_TRACE(i);
        EXPECT_TRUE(std::isfinite(out.Mn));
        if (r.convention->factored()) {
            EXPECT_TRUE(std::isfinite(out.phiMn));
        }
    }
}

}  // namespace
}  // namespace silinder
