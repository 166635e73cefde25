// SPDX-License-Identifier: MIT
// Pretensioned spun piles: a manufacturer's published table reproduced row
// by row, the prestressed strain compatibility against an independent fibre
// model, and the physics (no prestress is the ordinary section, Mcr linear
// in the prestress, every diagram point in equilibrium).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/prestress.h"
#include "fibre_reference.h"

namespace silinder {
namespace {

constexpr double kTon = 9.80665;  // kN a tonne-force, and kN·m a t·m

// The TEKCON pretensioned spun concrete piles table (brochure "Pre-tensioned
// spun concrete piles", its table of JIS A 5335-1987 piles, JIS G 3137 PC
// bars, grade 60): per row the diameter, wall, class, PC bars and their
// area, the gross area, the moment of inertia, the effective prestress
// (kg/cm²), the allowable axial load by ACI 543-1979 (t), and the cracking
// and ultimate moments (t·m).
struct TableRow {
    double D, t;
    char cls;
    double barD;
    int bars;
    double Aps, Ag, I, sigma, allowable, Mcr, Mu;  // cm², cm², cm⁴, kg/cm², t, t·m, t·m
};
constexpr TableRow kTekcon[] = {
    {300, 60, 'A', 7.4, 6, 2.40, 452, 35472, 47.03, 73, 2.7, 3.5},
    {350, 70, 'A', 7.4, 8, 3.20, 616, 65683, 46.15, 99, 4.3, 5.5},
    {400, 75, 'A', 7.4, 10, 4.00, 766, 109130, 46.37, 123, 6.2, 7.9},
    {400, 75, 'B', 9.2, 12, 7.68, 766, 111559, 82.55, 118, 8.4, 15.1},
    {450, 80, 'A', 9.2, 8, 5.12, 930, 170951, 48.65, 149, 8.8, 11.4},
    {450, 80, 'B', 9.2, 16, 10.24, 930, 175332, 89.27, 141, 12.2, 22.7},
    {500, 90, 'A', 9.2, 10, 6.40, 1159, 262048, 48.77, 186, 12.2, 15.8},
    {500, 90, 'B', 9.2, 18, 11.52, 1159, 267428, 81.91, 178, 16.0, 28.4},
    {600, 100, 'A', 9.2, 12, 7.68, 1571, 522509, 43.63, 253, 19.3, 22.7},
    {600, 100, 'B', 9.2, 24, 15.36, 1571, 534509, 80.79, 242, 26.4, 45.4},
};

// A pile of the table with the assumptions its numbers imply, since the
// brochure states only "60 N/mm²" and the bars' standard: a modular ratio of
// 6 (every row's moment of inertia is Ig + 5 Σ Aps y², exactly), PC bars on
// the circle through the middle of the wall, a modulus of rupture of 6.6 MPa
// (Mcr/Z − σce on every row), fc' = 52 MPa in ACI 543's formula (its
// allowable loads; some 0.87 of the 60 N/mm², a cube-to-cylinder conversion
// it does not name), and the SBPD 1275/1420 bars elastic–plastic at 1275
// MPa with Ep = 200 000 MPa.
DesignInput tablePile(const TableRow& row)
{
    DesignInput in;
    in.h = row.D, in.t = row.t, in.d1 = row.t / 2, in.nbar = 0, in.dbar = 0, in.fy = 400, in.fc = 52;
    in.convention = FindConvention("aci318-19");
    in.pcN = row.bars, in.pcDiameter = row.barD;
    in.sigmaCe = row.sigma * 0.0980665;
    in.nRatio = 6, in.fr = 6.6;
    return in;
}

// Row by row: the areas and moments of inertia within 0.5 %, the cracking
// moment and the allowable axial load (ACI 543R-74) within 2 %, and the
// ultimate moment of class B within 5 %. The class A ultimate moments cannot
// be reproduced: strain compatibility gives 8 to 12 % more on every class A
// row, about 1/0.9 of the table's, while the class B rows agree; the brochure
// states neither a reduction factor nor a lower bar grade for them.
TEST(SpunPile, ReproducesTheManufacturersTable)
{
    for (const TableRow& row : kTekcon) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.D)) + row.cls);
        const DesignInput in = tablePile(row);
        ASSERT_FALSE(CheckDesignInput(in)) << *CheckDesignInput(in);
        const auto p = PrestressOf(in);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->Aps, row.Aps * 100, 1e-9);  // the table of PC bar sizes
        const SectionResult r = Design(in, {.weakest = false});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(r.properties.Ag, row.Ag * 100, 0.005 * row.Ag * 100);
        EXPECT_NEAR(p->Itr, row.I * 1e4, 0.005 * row.I * 1e4);
        EXPECT_NEAR(p->Mcr, row.Mcr * kTon, 0.02 * row.Mcr * kTon);
        EXPECT_NEAR(p->Nallow, row.allowable * kTon, 0.02 * row.allowable * kTon);
        const double ratio = r.Mn / (row.Mu * kTon);
        if (row.cls == 'B')
            EXPECT_NEAR(ratio, 1, 0.05);
        else
            EXPECT_TRUE(ratio > 1.05 && ratio < 1.13) << ratio;
    }
}

// The prestressed strain compatibility by hand: the concrete in strips of
// the fibre model, each PC bar's strain its pre-strain fse/Ep, plus the
// concrete's decompression strain σce/Ec, less the section's compression,
// its stress elastic–plastic at fpy, the concrete it displaces deducted.
// fse = σce (Ag − Aps)/Aps: the bars' force held by the concrete.
TEST(SpunPile, StrainCompatibilityByAnIndependentFibreModel)
{
    const DesignInput in = tablePile(kTekcon[9]);  // 600 B
    const double Ag = std::numbers::pi / 4 * (600.0 * 600 - 400 * 400), A = 64, Aps = 24 * A;
    const double fse = in.sigmaCe * (Ag - Aps) / Aps, pre = fse / 200000 + in.sigmaCe / (4700 * std::sqrt(52.0));
    DesignInput concrete = in;
    concrete.pcN = 0;  // the fibre model's concrete alone
    const double beta1 = 0.85 - 0.05 * (52 - 28) / 7;
    const test::FibreSection fibres(concrete, beta1, 400);
    const DesignSection engine(in);
    for (const double c : {40.0, 120.0, 250.0, 420.0, 700.0}) {
        SCOPED_TRACE(c);
        test::FibreState f = fibres.at(c);
        const double a = std::min(beta1 * c, 600.0), r = std::sqrt(A / std::numbers::pi);
        for (int k = 0; k < 24; ++k) {
            const double depth = 300 - 250 * std::cos((7.5 + 15 * k) * std::numbers::pi / 180);
            const double strain = pre - 0.003 * (c - depth) / c;
            const double stress = std::clamp(200000 * strain, -1275.0, 1275.0);
            // The share of the bar inside the block, by strips.
            double inside = 0;
            for (int i = 0; i < 2000; ++i) {
                const double y = depth - r + (i + 0.5) * 2 * r / 2000;
                if (y < a)
                    inside += 2 * std::sqrt(std::max(0.0, r * r - (y - depth) * (y - depth))) * 2 * r / 2000;
            }
            const double F = -stress * A - 0.85 * 52 * inside;
            f.P += F;
            f.M += F * (300 - depth);
        }
        const SectionState s = engine.at(c);
        EXPECT_NEAR(s.P, f.P, 2e-5 * 6e6);
        EXPECT_NEAR(s.M, f.M, 2e-5 * std::fabs(f.M) + 1e3);
    }
    // ACI 318-19 22.4.2.3: P0 = 0.85 fc (Ag − Aps) − (fse − 0.003 Ep) Aps.
    const SectionResult res = Design(in, {.weakest = false});
    EXPECT_NEAR(res.P0, (0.85 * 52 * (Ag - Aps) - (fse - 0.003 * 200000) * Aps) / 1000, 1e-9 * res.P0);
}

// Physics: a pile without prestress is the ordinary section with bars of
// the same area, steel and places; Mcr grows with σce by exactly Ztr; every
// point of the diagram is in equilibrium; φ reads εty = 0.002 for
// prestressed reinforcement (ACI 318-19 21.2.2.2).
TEST(SpunPile, Physics)
{
    DesignInput pile = tablePile(kTekcon[8]);  // 600 A
    pile.convention = &kSilinderConvention;    // no cap on fy, which the ordinary bars take as fpy
    pile.sigmaCe = 1e-12;
    DesignInput ordinary = pile;
    ordinary.pcN = 0, ordinary.sigmaCe = 0;
    ordinary.nbar = 12, ordinary.dbar = std::sqrt(4 * 64 / std::numbers::pi), ordinary.d1 = 50, ordinary.fy = 1275;
    const SectionResult a = Design(pile, {.weakest = false}), b = Design(ordinary, {.weakest = false});
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    EXPECT_NEAR(a.Mn, b.Mn, 1e-9 * b.Mn);
    const DesignSection sa(pile), sb(ordinary);
    for (const double c : {20.0, 90.0, 200.0, 450.0, 900.0}) {
        EXPECT_NEAR(sa.at(c).P, sb.at(c).P, 1e-9 * 6e6) << c;
        EXPECT_NEAR(sa.at(c).M, sb.at(c).M, 1e-9 * 6e8) << c;
    }

    DesignInput in = tablePile(kTekcon[8]);
    const auto p1 = PrestressOf(in);
    in.sigmaCe *= 1.2;
    const auto p2 = PrestressOf(in);
    EXPECT_NEAR(p2->Mcr - p1->Mcr, 0.2 * p1->sigmaCe * p1->Ztr / 1e6, 1e-9 * p1->Mcr);
    in.sigmaCe /= 1.2;
    EXPECT_NEAR(p1->Ztr, 522509e4 / 300, 0.005 * 522509e4 / 300);

    // Every point of the diagram: the section's force at its depth is the point's.
    const DesignSection engine(in);
    for (const DiagramPoint& pt : InteractionDiagram(in).curve) {
        if (!std::isfinite(pt.c) || pt.c <= 0)
            continue;
        EXPECT_NEAR(engine.at(pt.c).P / 1000, pt.Pn, 1e-9 * 8000) << pt.c;
    }

    // The weakest direction turns the PC bars' circle too: with 12 bars and no
    // ordinary ring, every direction lies within 15 degrees of the layout's.
    {
        const SectionResult all = Design(in);
        ASSERT_TRUE(all.ok) << all.error;
        EXPECT_TRUE(std::isfinite(all.MnMin));
        EXPECT_LE(all.MnMin, all.Mn * (1 + 1e-12));
        EXPECT_GT(all.MnMin, 0.97 * all.Mn);
        EXPECT_GE(all.rotationMin, 0);
        EXPECT_LE(all.rotationMin, 15 + 1e-9);
    }

    // Between εty = 0.002 and 0.005, φ = 0.65 + 0.25 (εt − 0.002)/0.003.
    in.N = 1100;
    const SectionResult r = Design(in, {.weakest = false});
    ASSERT_TRUE(r.ok) << r.error;
    if (r.state.epsT > 0.002 && r.state.epsT < 0.005)
        EXPECT_NEAR(r.reduction.phi, 0.65 + 0.25 * (r.state.epsT - 0.002) / 0.003, 1e-9);
    else
        ADD_FAILURE() << "expected the transition at Pu = 1100 kN, eps_t " << r.state.epsT;
}

// JIS A 5335-1987 3.2.1 and its Table 1: a standard pile "shall withstand
// the cracking bending moment given in Table 1 without showing any cracks",
// and its breaking moment shall be at least 1.5, 1.8 or 2.0 times that
// moment for classes A, B and C; both in bending alone, as the pile is
// tested, so a row's axial load moves its results, never its class checks.
// The table's 600 B pile breaks at 1.72 times its own computed Mcr, short of
// 1.8, but at more than 1.8 times Table 1's 245.2 kN·m: it passes, as JIS asks.
TEST(SpunPile, TheClassIsCheckedAgainstJisTable1InBendingAlone)
{
    DesignInput in = tablePile(kTekcon[9]);
    in.pcClass = DesignInput::PileClass::B;
    const SectionResult bending = Design(in, {.weakest = false});
    in.N = 800;
    const SectionResult loaded = Design(in, {.weakest = false});
    ASSERT_EQ(bending.checks.size(), 3u);  // Pu <= phiPn,max, then the two of the class
    ASSERT_EQ(loaded.checks.size(), 3u);
    const Check &crack = bending.checks[1], &breaking = bending.checks[2];
    EXPECT_EQ(crack.what, "Mcr,JIS <= Mcr");
    EXPECT_EQ(crack.clause, "3.2.1, Table 1");
    EXPECT_EQ(crack.demand, 245.2);
    EXPECT_NEAR(crack.capacity, bending.prestress->Mcr, 1e-9 * crack.capacity);
    EXPECT_EQ(breaking.what, "1.8 Mcr,JIS <= Mn");
    EXPECT_NEAR(breaking.demand, 1.8 * 245.2, 1e-9);
    EXPECT_NEAR(breaking.capacity, bending.Mn, 1e-9 * bending.Mn);
    EXPECT_TRUE(crack.ok() && breaking.ok()) << crack.text() << "; " << breaking.text();
    EXPECT_NEAR(breaking.capacity / bending.prestress->Mcr, 1.72, 0.02);  // short of 1.8 its own Mcr
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_NEAR(loaded.checks[i].demand, bending.checks[i].demand, 1e-9 * bending.checks[i].demand);
        EXPECT_NEAR(loaded.checks[i].capacity, bending.checks[i].capacity, 1e-9 * bending.checks[i].capacity);
    }
    EXPECT_GT(loaded.Mn, bending.Mn);  // the results are read at the load's own point
    EXPECT_GT(loaded.prestress->Mcr, bending.prestress->Mcr);
}

// The reverse: a 300 mm class A pile of 7 bars of 7.4 mm at 2 MPa breaks at
// 2.76 times its own Mcr of 15.0 kN·m, but cracks under Table 1's 24.5 kN·m.
// A diameter the table has no row of is checked against its own Mcr, and
// says so.
TEST(SpunPile, TheClassFailsOnJisTable1OrFallsBackToItsOwnMcr)
{
    DesignInput in;
    in.h = 300, in.t = 60, in.d1 = 45, in.fy = 400, in.fc = 48;
    in.convention = FindConvention("aci318-19");
    in.pcN = 7, in.pcDiameter = 7.4, in.sigmaCe = 2, in.pcClass = DesignInput::PileClass::A;
    in.coverMin = 25;  // precast (ACI 318-19 Table 20.6.1.3.3)
    const SectionResult r = Design(in, {.weakest = false});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.checks.size(), 3u);
    EXPECT_NEAR(r.prestress->Mcr, 15.0, 0.05);
    EXPECT_GT(r.Mn / r.prestress->Mcr, 1.5);
    EXPECT_FALSE(r.checks[1].ok());
    EXPECT_EQ(r.checks[1].text(), "Mcr,JIS = 24.5 kN-m > Mcr = 15.0 kN-m (JIS A 5335-1987 3.2.1, Table 1)");
    EXPECT_TRUE(r.checks[2].ok());
    EXPECT_FALSE(r.passes());
    EXPECT_EQ(r.error, r.checks[1].text());

    in.h = 320;  // no row of Table 1
    const SectionResult other = Design(in, {.weakest = false});
    ASSERT_EQ(other.checks.size(), 2u);
    EXPECT_EQ(other.checks[1].what, "1.5 Mcr <= Mn");
    EXPECT_NEAR(other.checks[1].demand, 1.5 * other.prestress->Mcr, 1e-9);
    const auto said =
        std::find_if(other.warnings.begin(), other.warnings.end(), [](const Warning& w) { return w.rule == "class"; });
    ASSERT_NE(said, other.warnings.end());
    EXPECT_EQ(said->message, "h = 320 mm has no row in JIS A 5335-1987 Table 1: the class is checked against the "
                             "computed cracking moment Mcr");
}

// Table 1's moments in kN·m are its tf·m values times g = 9.80665, to the
// table's 0.1 (it rounds 7.5 tf·m, 73.5499 kN·m, up to 73.6).
TEST(SpunPile, JisTable1InItsOwnUnits)
{
    struct Row {
        double D, A, B, C;  // tf·m
    };
    const Row tfm[] = {{300, 2.5, 3.5, 4.0},   {350, 3.5, 5.0, 6.0},    {400, 5.5, 7.5, 9.0},
                       {450, 7.5, 11.0, 12.5}, {500, 10.5, 15.0, 17.0}, {600, 17.0, 25.0, 29.0}};
    for (const Row& row : tfm) {
        SCOPED_TRACE(row.D);
        const std::pair<DesignInput::PileClass, double> classes[] = {
            {DesignInput::PileClass::A, row.A}, {DesignInput::PileClass::B, row.B}, {DesignInput::PileClass::C, row.C}};
        for (const auto& [c, v] : classes) {
            const auto table = JisCrackingMoment(row.D, c);
            ASSERT_TRUE(table);
            EXPECT_NEAR(*table, v * 9.80665, 0.051);
        }
    }
    EXPECT_FALSE(JisCrackingMoment(800, DesignInput::PileClass::B));
    EXPECT_FALSE(JisCrackingMoment(600, DesignInput::PileClass::none));
}

// What a prestressed section needs, each refused with its input named.
TEST(SpunPile, InputsRefusedWithTheirRule)
{
    const DesignInput good = tablePile(kTekcon[0]);
    struct Case {
        const char* what;
        DesignInput in;
        const char* message;
    };
    const auto with = [&](auto change) {
        DesignInput in = good;
        change(in);
        return in;
    };
    const Case cases[] = {
        {"no prestress", with([](DesignInput& in) { in.sigmaCe = 0; }), "one of sigma_ce, fse and fpj"},
        {"two prestresses", with([](DesignInput& in) { in.fse = 900; }), "one of sigma_ce, fse and fpj"},
        {"unknown size", with([](DesignInput& in) { in.pcDiameter = 10.7; }), "give pc_area"},
        {"outside the wall", with([](DesignInput& in) { in.pcPcd = 299; }), "must lie in the wall"},
        {"above yield", with([](DesignInput& in) { in.sigmaCe = 30; }), "must stay below fpy"},
        {"loss without fpj", with([](DesignInput& in) { in.loss = 0.2; }), "give fpj"},
    };
    for (const Case& c : cases) {
        const auto error = CheckDesignInput(c.in);
        ASSERT_TRUE(error) << c.what;
        EXPECT_NE(error->find(c.message), std::string::npos) << c.what << ": " << *error;
    }
    // Jacking stress less a share lost gives fse.
    DesignInput jacked = good;
    jacked.sigmaCe = 0, jacked.fpj = 1000, jacked.loss = 0.2;
    EXPECT_NEAR(PrestressOf(jacked)->fse, 800, 1e-9);
}

}  // namespace
}  // namespace silinder
