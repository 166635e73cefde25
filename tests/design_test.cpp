// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/design.h"
#include "analysis/detailing.h"
#include "analysis/solver.h"

namespace silinder {
namespace {

DesignInput pier(double h, double t, double nbar, double dbar, double d1, double fy = 400, double fc = 30)
{
    DesignInput in;
    in.h = h;
    in.t = t;
    in.nbar = nbar;
    in.dbar = dbar;
    in.d1 = d1;
    in.fy = fy;
    in.fc = fc;
    return in;
}

DesignInput withCode(DesignInput in, std::string_view code, Ties ties = Ties::tied)
{
    in.convention = FindConvention(code);
    in.ties = ties;
    return in;
}

double relative(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); }

// Wherever both apply (no axial load, one ring in the window's layout, the
// window's rules), the engine and the window's solver describe one section.
TEST(Design, AgreesWithTheWindowSolver)
{
    std::mt19937_64 rng(11);
    const auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    int compared = 0, strict = 0, impossible = 0;
    for (int n = 0; n < 3000; ++n) {
        const double h = pick(150, 3000);
        const double t = n % 5 == 0 ? h / 2 : pick(0.1, 0.5) * h;
        const double nbar = std::floor(pick(1, 21));
        const double dbar = pick(0.02, 0.06) * h;
        const double d1 = pick(0.05, 0.15) * h;
        const double fy = pick(240, 550), fc = pick(17, 70);
        Penampang p = WithInputs({h, d1, t, nbar, dbar, fy, fc});
        const Solution s = HitungMn(p);
        if (!s.ok())
            continue;
        SCOPED_TRACE(::testing::Message()
                     << h << ' ' << d1 << ' ' << t << ' ' << nbar << ' ' << dbar << ' ' << fy << ' ' << fc);
        DesignInput in = pier(h, t, nbar, dbar, d1, fy, fc);
        // Bars reaching into the hole or overlapping are no section for the engine.
        if (ImpossibleBars(in)) {
            ++impossible;
            EXPECT_FALSE(Design(in, {.weakest = false}).ok);
            continue;
        }
        const SectionResult r = Design(in, {.weakest = false});
        ASSERT_TRUE(r.ok) << r.error;
        // The window balances the forces to 0.0001 N, absolute, which leaves
        // its c uncertain by 0.0001 N over dP/dc: for small, lightly
        // reinforced sections that is more than 1e-9 of c.
        const DesignSection section(in, 0);
        const double dc = 1e-6 * s.c;
        const double dPdc = (section.at(s.c + dc).P - section.at(s.c - dc).P) / (2 * dc);
        const double dMdc = (section.at(s.c + dc).M - section.at(s.c - dc).M) / (2 * dc) / 1e6;
        const double window = (2e-4 + std::fabs(r.state.P)) / std::fabs(dPdc);  // mm
        EXPECT_LE(std::fabs(r.state.c - s.c), 1e-9 * s.c + window);
        // The window takes moments about the compression face, the engine about
        // the centre: they differ by the residual force times h/2.
        const double residuals = (std::fabs(r.state.P) + 1e-4) * h / 2 / 1e6;  // kN·m
        EXPECT_LE(std::fabs(r.Mn - p.Mn), 1e-9 * std::fabs(p.Mn) + std::fabs(dMdc) * window + residuals);
        strict += window < 1e-10 * s.c;
        EXPECT_EQ(r.kondisi, p.kondisi);
        // Turning the pattern by one bar spacing gives the same section.
        in.rotation = 360 / nbar;
        const SectionResult turned = Design(in, {.weakest = false});
        ASSERT_TRUE(turned.ok) << turned.error;
        EXPECT_LT(relative(turned.Mn, r.Mn), 1e-9);
        ++compared;
    }
    EXPECT_GT(compared, 2500);
    // For most sections the window's own precision holds the comparison to 1e-9.
    EXPECT_GT(strict, compared * 3 / 4);
}

struct Named {
    const char* what;
    DesignInput in;
};

std::vector<Named> sections()
{
    DesignInput twoRings = withCode(pier(2400, 400, 60, 32, 75), "aci318-19");
    twoRings.nbar2 = 40;
    twoRings.dbar2 = 25;
    twoRings.d2 = 70;
    return {
        {"example ring", pier(500, 120, 12, 19, 60)},
        {"pile, tied", withCode(pier(600, 300, 8, 22, 60, 420, 35), "aci318-19")},
        {"pole, spiral", withCode(pier(250, 60, 6, 13, 40, 400, 40), "aci318-19", Ties::spiral)},
        {"pier, SNI", withCode(pier(1500, 250, 36, 29, 70, 420, 30), "sni2847-2019")},
        {"pier, two rings", twoRings},
        {"caisson", withCode(pier(20000, 1500, 400, 40, 120, 500, 45), "aci318-19")},
        {"odd count", withCode(pier(800, 150, 9, 25, 65, 500, 50), "aci318-19", Ties::spiral)},
        {"high-strength steel", pier(700, 350, 10, 25, 60, 700, 60)},
    };
}

// The physics of every diagram: each point is an equilibrium the solver finds
// again, the axial strength falls from P0 to pure tension, and the named points
// agree with the solves they stand for.
TEST(InteractionDiagram, PhysicsOverAListOfSections)
{
    for (const Named& s : sections()) {
        SCOPED_TRACE(s.what);
        const Diagram d = InteractionDiagram(s.in);
        ASSERT_GE(d.curve.size(), 60u);
        const DesignSection section(s.in, s.in.rotation);
        EXPECT_NEAR(d.curve.front().Pn, section.P0() / 1000, 1e-9 * section.P0());
        EXPECT_NEAR(d.curve.back().Pn, section.Ptension() / 1000, 1e-6);
        for (std::size_t i = 0; i < d.curve.size(); ++i) {
            const DiagramPoint& p = d.curve[i];
            if (i > 0) {
                EXPECT_LE(p.Pn, d.curve[i - 1].Pn) << i;
            }
            if (i == 0 || i + 1 == d.curve.size())
                continue;
            // Force balance: at N = Pn the solve lands on the same state.
            std::string error;
            const auto again = section.solve(p.Pn * 1000, &error);
            ASSERT_TRUE(again) << error;
            EXPECT_NEAR(again->M / 1e6, p.Mn, 1e-6 * std::max(1.0, std::fabs(p.Mn))) << i;
            if (s.in.convention->factored()) {
                EXPECT_GE(p.phi, 0.65);
                EXPECT_LE(p.phi, 0.90);
                EXPECT_LE(p.phiPn, p.phi * p.Pn + 1e-9);
            }
        }
        const auto pure =
            std::find_if(d.named.begin(), d.named.end(), [](auto& p) { return p.name == "pure bending"; });
        ASSERT_NE(pure, d.named.end());
        DesignInput atZero = s.in;
        atZero.N = 0;
        const SectionResult r = Design(atZero, {.weakest = false});
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NEAR(pure->Mn, r.Mn, 1e-9 * std::fabs(r.Mn));
        EXPECT_NEAR(pure->Pn, 0, 1e-9 * section.P0());
    }
}

// StructurePoint, "Interaction Diagram - Circular Spiral Reinforced Concrete
// Column (ACI 318-19)", design example (reference: Pincheira et al.,
// Reinforced Concrete Design, 9th ed., Example 10.18.1): a 20 in column,
// f'c 5000 psi, fy 60 ksi, eight #10 bars (1.27 in² each) with one at the top
// 2.64 in from the face, spiral. The published control points, Table 8, in
// kip and kip-ft, with the example's own conventions: β1 = 0.80 from the
// inch-pound rule (0.05 per 1000 psi above 4000 psi), a bar whose centre lies
// in the stress block deducted whole.
TEST(InteractionDiagram, PublishedCircularSpiralColumn)
{
    const double in = 25.4, ksi = 6.894757, kip = 4.4482216, kipft = 1.3558179;
    Convention example = *FindConvention("aci318-19");
    example.beta1.fcMax = 4 * ksi;
    example.beta1.fall = 0.05 * 7 / ksi;  // 0.05 per 1000 psi, as the record counts it per 7 MPa
    example.displaced = Convention::Displaced::wholeBar;
    DesignInput col;
    col.h = 20 * in;
    col.t = col.h / 2;
    col.fc = 5 * ksi;
    col.fy = 60 * ksi;
    col.nbar = 8;
    col.dbar = std::sqrt(4 * 1.27 / 3.141592653589793) * in;
    col.d1 = 2.64 * in;
    col.rotation = 180.0 / 8;  // a bar at the top
    col.convention = &example;
    col.ties = Ties::spiral;
    EXPECT_NEAR(Beta1(example.beta1, col.fc), 0.80, 1e-12);

    const Diagram d = InteractionDiagram(col);
    const auto named = [&](const char* name) {
        const auto it = std::find_if(d.named.begin(), d.named.end(), [&](auto& p) { return p.name == name; });
        EXPECT_NE(it, d.named.end()) << name;
        return *it;
    };
    struct Published {
        const char* point;
        double phiPn, phiMn;  // kip, kip-ft
    };
    const Published table8[] = {
        {"fs=0", 984.5, 208.16},       {"fs=-0.5fy", 642.2, 281.43},
        {"balanced", 389.2, 305.80},   {"tension-controlled", 26.6, 295.31},
        {"pure bending", 0.0, 288.09}, {"pure tension", -548.6, 0.00},
    };
    for (const Published& p : table8) {
        SCOPED_TRACE(p.point);
        const DiagramPoint got = named(p.point);
        // Within 1 %; the hand calculation's roundings (depths to 0.01 in,
        // forces to 0.1 kip) leave half a kip on values near zero.
        EXPECT_NEAR(got.phiPn / kip, p.phiPn, std::max(0.01 * std::fabs(p.phiPn), 0.5));
        EXPECT_NEAR(got.phiMn / kipft, p.phiMn, std::max(0.01 * std::fabs(p.phiMn), 0.5));
    }
    // Maximum compression φP0 = 1426.2 and the spiral column's cap φPn,max = 1212.3.
    const DiagramPoint p0 = named("P0");
    EXPECT_NEAR(p0.phi * p0.Pn / kip, 1426.2, 0.01 * 1426.2);
    EXPECT_NEAR(p0.phiPn / kip, 1212.3, 0.01 * 1212.3);
    // The balanced point's own figures: c = 10.28 in, Pn = 519.0 kip, Mn = 408.0 kip-ft.
    const DiagramPoint b = named("balanced");
    EXPECT_NEAR(b.c / in, 10.28, 0.01 * 10.28);
    EXPECT_NEAR(b.Pn / kip, 519.0, 0.01 * 519.0);
    EXPECT_NEAR(b.Mn / kipft, 408.0, 0.01 * 408.0);
}

// The window's layout is the strongest direction for some counts: the
// weakest is lower, and by a few per cent for few bars.
// Layouts of a count are shared between threads, and counts too large to keep
// are made for their section alone: from every thread each bar lies where the
// window's rule puts it (an even ring starts half a spacing from the top, an
// odd one at the top), and every thread sees the same bits.
TEST(PlaceBars, TheSameLayoutFromEveryThread)
{
    const std::vector<double> counts{5, 6, 24, 511, 512, 513, 2000};
    std::vector<std::vector<std::vector<Bar>>> seen(8);
    {
        std::vector<std::jthread> threads;
        for (auto& bars : seen) {
            threads.emplace_back([&counts, &bars] {
                for (int pass = 0; pass < 3; ++pass) {
                    for (const double n : counts)
                        bars.push_back(PlaceBars(pier(1200, 200, n, 10, 60), 0));
                }
            });
        }
    }
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const double n = counts[k];
        SCOPED_TRACE(n);
        const std::vector<Bar>& first = seen[0][k];
        ASSERT_EQ(first.size(), n);
        const double spacing = 360 / n;
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_NEAR(first[i].angle, (static_cast<int>(n) % 2 == 0 ? spacing / 2 : 0) + spacing * i, 1e-9);
        for (const auto& bars : seen) {
            for (int pass = 0; pass < 3; ++pass) {
                const std::vector<Bar>& other = bars[k + pass * counts.size()];
                ASSERT_EQ(other.size(), first.size());
                for (std::size_t i = 0; i < first.size(); ++i)
                    EXPECT_EQ(std::tie(other[i].angle, other[i].depth), std::tie(first[i].angle, first[i].depth));
            }
        }
    }
}

// The design search's pier: 2.4 m, two rings, ACI 318-19.
DesignInput twoRingPier()
{
    DesignInput in = withCode(pier(2400, 400, 60, 32, 75, 420, 35), "aci318-19");
    in.nbar2 = 40, in.dbar2 = 25, in.d2 = 70;
    return in;
}

// A spun pile: PC bars and an outer ring.
DesignInput spunPile()
{
    DesignInput in = withCode(pier(600, 100, 8, 13, 50, 400, 52), "aci318-19");
    in.pcN = 12, in.pcDiameter = 9, in.sigmaCe = 5;
    return in;
}

// A section rebuilt in another's room, its rings' layouts kept from the
// sections before, is the section built anew to the last bit: its groups,
// its bars where they are asked for, every state from uniform tension to
// uniform compression, and the same again turned to another direction.
TEST(DesignSection, RebuiltIsBuiltAnew)
{
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const auto sameGroups = [&](const std::vector<DesignSection::Group>& a,
                                const std::vector<DesignSection::Group>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(bits(a[i].depth), bits(b[i].depth)) << i;
            EXPECT_EQ(bits(a[i].area), bits(b[i].area)) << i;
            EXPECT_EQ(a[i].count, b[i].count) << i;
        }
    };
    const auto same = [&](const DesignSection& rebuilt, const DesignSection& fresh) {
        sameGroups(rebuilt.groups(), fresh.groups());
        sameGroups(rebuilt.tendons(), fresh.tendons());
        EXPECT_EQ(bits(rebuilt.P0()), bits(fresh.P0()));
        EXPECT_EQ(bits(rebuilt.P0Code()), bits(fresh.P0Code()));
        EXPECT_EQ(bits(rebuilt.Ptension()), bits(fresh.Ptension()));
        EXPECT_EQ(bits(rebuilt.depthT()), bits(fresh.depthT()));
        EXPECT_EQ(bits(rebuilt.Ast()), bits(fresh.Ast()));
        for (const double c : {0.0, 35.0, 400.0, 1333.0, 1e9, std::numeric_limits<double>::infinity()}) {
            double dP1, dM1, dP2, dM2;
            const SectionState a = rebuilt.at(c, dP1, dM1), b = fresh.at(c, dP2, dM2);
            EXPECT_EQ(std::tuple(bits(a.P), bits(a.M), bits(a.epsT), bits(dP1)),
                      std::tuple(bits(b.P), bits(b.M), bits(b.epsT), bits(dP2)))
                << "c = " << c;
        }
    };
    const DesignInput pile = spunPile(), two = twoRingPier();
    std::vector<std::pair<DesignInput, double>> sections;
    for (const double rotation : {0.0, -11.309932474020213, 90.0, 7.5}) {
        for (const double n : {12.0, 13.0, 60.0}) {
            DesignInput in = two;
            in.nbar = n;
            sections.push_back({in, rotation});
            in.nbar2 = 0, in.dbar2 = 0, in.d2 = 0;
            sections.push_back({in, rotation});  // one ring, whose outer ring was laid out just before
        }
        sections.push_back({pile, rotation});
        sections.push_back({pier(1200, 200, 7, 19, 60), rotation});  // the window's rules
    }
    DesignSection rebuilt(pile, 3);
    for (int pass = 0; pass < 2; ++pass) {  // the second pass takes every layout from the first
        for (const auto& [in, rotation] : sections) {
            SCOPED_TRACE(testing::Message() << "nbar " << in.nbar << ", nbar2 " << in.nbar2 << ", pcN " << in.pcN
                                            << ", rotation " << rotation << ", pass " << pass);
            rebuilt.rebuild(in, rotation);
            const DesignSection fresh(in, rotation);
            same(rebuilt, fresh);
            EXPECT_EQ(bits(rebuilt.Ise()), bits(fresh.Ise()));
            ASSERT_EQ(rebuilt.bars().size(), fresh.bars().size());
            for (std::size_t i = 0; i < fresh.bars().size(); ++i) {
                const Bar& a = rebuilt.bars()[i];
                const Bar& b = fresh.bars()[i];
                EXPECT_EQ(std::tuple(bits(a.angle), bits(a.depth), bits(a.area), a.ring),
                          std::tuple(bits(b.angle), bits(b.depth), bits(b.area), b.ring));
            }
            // Turned without its bars asked for first, and turned back.
            rebuilt.rebuild(in, rotation);
            DesignSection turned(in, rotation);
            rebuilt.turn(rotation + 31);
            turned.turn(rotation + 31);
            same(rebuilt, turned);
            rebuilt.turn(rotation);
            same(rebuilt, fresh);
        }
    }
}

// The design search's quick check finds a case's point from the depth a like
// section had: the same point as the search over the whole curve, with the
// same strain class and φ, from a guess near it or far off, on either side
// of it, on any part of the curve; and in fewer evaluations from a near one.
TEST(DesignSection, StrengthNearAGuessIsTheStrength)
{
    const DesignInput two = twoRingPier(), pile = spunPile();
    const std::vector<std::pair<DesignInput, double>> sections{
        {two, 0},
        {two, -11.3},
        {withCode(pier(1200, 200, 13, 22, 60), "sni2847-2019", Ties::spiral), 4},
        {pile, 0},
    };
    int fewer = 0, near = 0;
    for (const auto& [in, rotation] : sections) {
        const DesignSection section(in, rotation);
        const double range = section.P0Code();
        for (const double share : {-0.2, -0.08, -0.02, 0.0, 0.03, 0.1, 0.25, 0.4, 0.5, 0.7, 2.0}) {
            const double Pu = share * range;
            const long long before = section.evaluations();
            const auto exact = section.strengthAt(Pu);
            const long long exactCost = section.evaluations() - before;
            const double c = exact ? exact->state.c : in.h;
            for (const double guess : {c * 0.5, c * 0.98, c * 0.999, c * 1.001, c * 1.05, c * 2, in.h * 100, 1e-3}) {
                SCOPED_TRACE(testing::Message() << "nbar2 " << in.nbar2 << ", rotation " << rotation << ", Pu "
                                                << Pu / 1000 << " kN, guess " << guess << " mm");
                const long long from = section.evaluations();
                const auto found = section.strengthNear(Pu, guess);
                const long long cost = section.evaluations() - from;
                ASSERT_EQ(found.has_value(), exact.has_value());
                if (!exact)
                    continue;
                EXPECT_EQ(found->reduction.strainClass, exact->reduction.strainClass);
                EXPECT_NEAR(found->reduction.phi, exact->reduction.phi, 1e-12);  // φ(c) in the transition
                EXPECT_NEAR(found->state.M, exact->state.M, 1e-9 * (std::fabs(exact->state.M) + range * in.h));
                EXPECT_NEAR(found->state.P, exact->state.P, 1e-10 * range);
                if (std::fabs(guess / c - 1) < 0.01 && exact->reduction.strainClass != StrainClass::transition) {
                    ++near;
                    fewer += cost < exactCost;
                }
            }
        }
    }
    // From a guess within 1 %, on the tension- or compression-controlled part.
    EXPECT_GT(near, 20);
    EXPECT_EQ(fewer, near);
}

TEST(WeakestDirection, TheWindowLayoutOverstatesFewBars)
{
    for (const double nbar : {5.0, 8.0, 12.0}) {
        SCOPED_TRACE(nbar);
        const DesignInput in = pier(500, 120, nbar, 19, 60);
        const SectionResult r = Design(in);
        ASSERT_TRUE(r.ok);
        EXPECT_LT(r.MnMin, r.Mn);
        EXPECT_GT(r.rotationMin, 0);
        EXPECT_LE(r.rotationMin, 180 / nbar + 1e-9);
    }
}

TEST(Design, AxialCapacityFollowsTheCodeFormula)
{
    // With fy at most 600 MPa every bar yields at 0.003: P0 = 0.85 fc (Ag − Ast) + fy Ast.
    const DesignInput in = withCode(pier(600, 150, 12, 25, 60, 420, 35), "aci318-19", Ties::spiral);
    const double pi = 3.141592653589793;
    const double Ag = pi * (600.0 * 600 - 300.0 * 300) / 4, Ast = 12 * pi * 25 * 25 / 4;
    const SectionResult r = Design(in, {.weakest = false});
    ASSERT_TRUE(r.ok) << r.error;
    const double P0 = (0.85 * 35 * (Ag - Ast) + 420 * Ast) / 1000;
    EXPECT_NEAR(r.P0, P0, 1e-9 * P0);
    EXPECT_NEAR(r.phiPnMax, 0.85 * 0.75 * P0, 1e-9 * P0);
    EXPECT_NEAR(r.Ptension, -420 * Ast / 1000, 1e-9 * P0);
}

TEST(Design, StrengthReductionByTheStrainOfTheFarthestBar)
{
    const Convention& aci = *FindConvention("aci318-19");
    const Convention& sni = *FindConvention("sni2847-2019");
    const double ety = 420.0 / 200000;
    struct Case {
        const Convention& conv;
        Ties ties;
        double epsT;
        StrainClass cls;
        double phi;
    };
    const Case cases[] = {
        {aci, Ties::tied, ety + 0.003, StrainClass::tensionControlled, 0.90},
        {aci, Ties::tied, ety, StrainClass::compressionControlled, 0.65},
        {aci, Ties::spiral, -0.001, StrainClass::compressionControlled, 0.75},
        {aci, Ties::tied, ety + 0.0015, StrainClass::transition, 0.775},
        {sni, Ties::tied, 0.005, StrainClass::tensionControlled, 0.90},
        {sni, Ties::tied, 0.0049, StrainClass::transition, 0.65 + 0.25 * (0.0049 - ety) / (0.005 - ety)},
        {kSilinderConvention, Ties::tied, 0.01, StrainClass::none, std::nan("")},  // nominal only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epsT);
        const Reduction r = c.conv.reduction(c.ties, c.epsT, ety);
        EXPECT_EQ(r.strainClass, c.cls);
        if (std::isnan(c.phi))
            EXPECT_TRUE(std::isnan(r.phi));
        else
            EXPECT_NEAR(r.phi, c.phi, 1e-12);
    }
    EXPECT_EQ(Beta1(aci.beta1, 28), 0.85);
    EXPECT_NEAR(Beta1(aci.beta1, 35), 0.80, 1e-12);
    EXPECT_EQ(Beta1(aci.beta1, 70), 0.65);
    EXPECT_NEAR(Beta1(kSilinderConvention.beta1, 35), 0.85 - 0.05 * 5 / 7, 1e-12);
}

TEST(Design, BadInputIsRefusedWithTheRule)
{
    DesignInput base = pier(500, 120, 12, 19, 60);
    struct Case {
        std::function<void(DesignInput&)> change;
        std::string_view message;
    };
    const Case cases[] = {
        {[](DesignInput& in) { in.N = 1e6; },
         "N = 1000000.000 kN is outside the axial range of the section: from -1360.938 kN (pure tension) to "
         "5013.982 kN (pure compression)"},
        {[](DesignInput& in) { in.nbar = -3; },
         "nbar is -3: the outer ring needs a whole number of bars from 1 to 10000"},
        {[](DesignInput& in) { in.nbar = 12.5; },
         "nbar is 12.5: the outer ring needs a whole number of bars from 1 to 10000"},
        {[](DesignInput& in) { in.t = 250, in.nbar2 = 8, in.dbar2 = 16, in.d2 = 50; },
         "nbar2 is 8: an inner ring needs a hole, and t = h/2 = 250 is a solid section"},
        {[](DesignInput& in) { in.nbar2 = 8, in.dbar2 = 0; },
         "dbar2 is 0: the inner ring's bar diameter must be greater than 0"},
        {[](DesignInput& in) { in.nbar2 = 8, in.dbar2 = 16, in.d2 = 200; },
         "d2 is 200: the inner ring's centres must lie in the wall (d2 from 0 to t = 120)"},
        {[](DesignInput& in) { in.h = -1; }, "h is -1: the outer diameter must be greater than 0"},
        {[](DesignInput& in) { in.rotation = std::nan(""); }, "rotation is nan: every input must be a finite number"},
        // Forces or moments that would not be finite numbers.
        {[](DesignInput& in) { in.dbar = 1e154; },
         "dbar is 1e+154: the outer ring's steel area is beyond the range of numbers"},
        {[](DesignInput& in) { in.nbar2 = 3, in.dbar2 = 1e200, in.d2 = 60; },
         "dbar2 is 1e+200: the inner ring's steel area is beyond the range of numbers"},
        {[](DesignInput& in) { in.fc = 1e305; }, "fc is 1e+305: the concrete's force is beyond the range of numbers"},
        {[](DesignInput& in) { in.fy = 1e305; }, "fy is 1e+305: the steel's force is beyond the range of numbers"},
        // A wall whose area the squares of h round away (found by the batch's fuzz target).
        {[](DesignInput& in) { in.h = 4e23, in.t = 80; },
         "t is 80: the wall must be at least a millionth of h = 4e+23 thick, or its area is lost to rounding"},
        // No force anywhere (found by the batch's fuzz target): before, Mn = 0 at c = inf passed as a result.
        {[](DesignInput& in) { in.fc = 0, in.fy = 0; },
         "fc is 0 and no bar has fy > 0: the section carries no force, so it has no strength to compute"},
        {[](DesignInput& in) { in.fc = 0, in.fy = -0.0; },
         "fc is 0 and no bar has fy > 0: the section carries no force, so it has no strength to compute"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        DesignInput in = base;
        c.change(in);
        const SectionResult r = Design(in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.message);
    }
    // Steel alone, or concrete alone, still carries force and is computed.
    for (const auto& [fc, fy] : {std::pair{0.0, 420.0}, std::pair{30.0, 420.0}}) {
        DesignInput in = base;
        in.fc = fc, in.fy = fy;
        EXPECT_TRUE(Design(in).ok) << fc << ", " << fy;
    }
}

// The concrete a bar displaces in the stress block acts at the centroid of
// the bar's part inside the block, not at the bar's centre: against a fine
// polygon of the bar (a million sides) clipped at the block's edge and its
// centroid by the shoelace sums, to 1e-9 of the radius. Bars wholly inside
// or outside keep their centre.
TEST(DisplacedConcrete, AtTheCentroidOfTheSegmentInsideTheBlock)
{
    const double r = 20, d = 100;
    const auto polygon = [&](double a) {
        constexpr int n = 1000000;
        double area = 0, moment = 0;  // of the part with depth < a: x across, y the depth
        std::vector<std::pair<double, double>> clipped;
        const auto point = [&](int k) {
            const double t = 2 * std::numbers::pi * k / n;
            return std::pair{r * std::cos(t), d + r * std::sin(t)};
        };
        for (int k = 0; k < n; ++k) {
            const auto [x0, y0] = point(k);
            const auto [x1, y1] = point(k + 1);
            const bool in0 = y0 < a, in1 = y1 < a;
            if (in0)
                clipped.emplace_back(x0, y0);
            if (in0 != in1)
                clipped.emplace_back(x0 + (x1 - x0) * (a - y0) / (y1 - y0), a);
        }
        for (std::size_t k = 0; k < clipped.size(); ++k) {
            const auto [x0, y0] = clipped[k];
            const auto [x1, y1] = clipped[(k + 1) % clipped.size()];
            const double cross = x0 * y1 - x1 * y0;
            area += cross / 2;
            moment += (y0 + y1) * cross / 6;
        }
        return moment / area;
    };
    for (const double a : {81.0, 85.0, 92.5, 100.0, 107.5, 115.0, 119.0}) {
        SCOPED_TRACE(a);
        EXPECT_NEAR(DisplacedCentroidDepth(a, d, r), polygon(a), 1e-9 * r);
        EXPECT_LT(DisplacedCentroidDepth(a, d, r), d);  // above the centre, toward the compressed face
    }
    EXPECT_EQ(DisplacedCentroidDepth(130, d, r), d);
    EXPECT_EQ(DisplacedCentroidDepth(70, d, r), d);
    EXPECT_NEAR(DisplacedCentroidDepth(100, d, r), d - 4 * r / (3 * std::numbers::pi), 1e-12);  // a half disc
}

// The slopes the searches step with, against central differences of the
// state itself: a hollow and a solid ring whose bars the block's edge cuts
// (the displaced concrete's share), two rings, and a spun pile's PC bars, at
// depths clear of a bar's yield (where the slope has a corner).
TEST(Design, SlopesOfTheCurveAreThoseOfItsForces)
{
    const auto section = [](double t, double nbar2, double pcN) {
        DesignInput in;
        in.h = 800, in.d1 = 70, in.t = t, in.nbar = 16, in.dbar = 32, in.fy = 420, in.fc = 35;
        in.nbar2 = nbar2, in.dbar2 = 25, in.d2 = 60;
        in.convention = FindConvention("aci318-19");
        in.pcN = pcN, in.pcDiameter = 9.2, in.sigmaCe = 5;
        return in;
    };
    const DesignInput sections[] = {section(200, 0, 0), section(400, 0, 0), section(300, 12, 0), section(200, 0, 20)};
    int compared = 0;
    for (const DesignInput& in : sections) {
        const DesignSection s(in);
        for (const double c : {90.0, 150.0, 233.0, 310.0, 455.0, 600.0, 900.0, 2500.0}) {
            SCOPED_TRACE(testing::Message()
                         << "t " << in.t << ", nbar2 " << in.nbar2 << ", pc " << in.pcN << ", c " << c);
            double dPdc = 0, dMdc = 0;
            s.at(c, dPdc, dMdc);
            const double step = 1e-4 * c;
            const SectionState above = s.at(c + step), below = s.at(c - step);
            const double dP = (above.P - below.P) / (2 * step), dM = (above.M - below.M) / (2 * step);
            // A yield inside the step makes the difference no slope: skip such a depth.
            double p1 = 0, m1 = 0, p2 = 0, m2 = 0;
            s.at(c + step, p1, m1);
            s.at(c - step, p2, m2);
            if (std::fabs(p1 - p2) > 1e-3 * std::fabs(dPdc))
                continue;
            EXPECT_NEAR(dPdc, dP, 1e-5 * std::fabs(dP) + 1e-3);
            EXPECT_NEAR(dMdc, dM, 1e-5 * std::fabs(dM) + 1e-3 * in.h);
            ++compared;
        }
    }
    EXPECT_GE(compared, 24);  // of the 32 depths, most clear of a yield
}

TEST(DetailingWarnings, NameTheRuleAndTheNumbers)
{
    struct Case {
        DesignInput in;
        std::vector<std::string> rules;
    };
    DesignInput inner = pier(2400, 400, 60, 32, 75);
    inner.nbar2 = 40, inner.dbar2 = 25, inner.d2 = 30;
    const Case cases[] = {
        {pier(500, 120, 12, 19, 60), {}},
        {pier(500, 120, 12, 19, 40), {"cover"}},                  // 30.5 mm to the outer face
        {pier(500, 120, 12, 19, 265), {"placement", "spacing"}},  // in the hole, all in one place
        {pier(500, 120, 40, 32, 60), {"spacing", "ratio"}},       // bars too close, 22 %
        {pier(500, 120, 4, 12, 60), {"ratio"}},                   // 0.3 %
        {inner, {"cover"}},                                       // inner ring 17.5 mm from the hole
    };
    for (const Case& c : cases) {
        std::vector<std::string> rules;
        for (const Warning& w : DetailingWarnings(c.in)) {
            rules.push_back(w.rule);
            EXPECT_FALSE(w.message.empty());
        }
        EXPECT_EQ(rules, c.rules) << (rules.empty() ? "" : DetailingWarnings(c.in)[0].message);
    }
    EXPECT_EQ(DetailingWarnings(pier(500, 120, 12, 19, 40))[0].message,
              "clear cover of the outer ring to the outer face is 30.5 mm (to the longitudinal bars), under 40.0 mm");
}

// Two rings are bars side by side too (ACI 318-19 25.2.3, which the design
// search holds them to): 30 and 24 Ø25 on a 1.2 m pier, d1 60 and d2 140 in
// a 250 mm wall, lie 540 - 490 - 25 = 25 mm clear, under max(1.5 · 25, 40):
// under the code a failed check, under the window's rules a warning.
TEST(DetailingWarnings, TheClearSpacingBetweenTwoRings)
{
    DesignInput in;
    in.h = 1200, in.t = 250, in.d1 = 60, in.nbar = 30, in.dbar = 25, in.fy = 420, in.fc = 35;
    in.nbar2 = 24, in.dbar2 = 25, in.d2 = 140;
    in.convention = FindConvention("aci318-19");
    const SectionResult r = Design(in, {.weakest = false});
    EXPECT_FALSE(r.passes());
    EXPECT_EQ(r.error, "s,min = 40.0 mm > s between the rings = 25.0 mm (ACI 318-19 25.2.3)");
    in.convention = &kSilinderConvention;
    const std::vector<Warning> w = DetailingWarnings(in);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].message, "clear spacing between the outer and inner rings is 25.0 mm, under max(1.5 dbar, 40 mm) "
                            "= 40.0 mm");
    in.d2 = 125;  // 40 mm clear: just enough
    EXPECT_TRUE(DetailingWarnings(in).empty()) << DetailingWarnings(in)[0].message;
}

}  // namespace
}  // namespace silinder
