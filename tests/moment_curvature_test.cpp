// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/moment_curvature.h"

namespace {

using namespace silinder;
constexpr double pi = std::numbers::pi;

// An independent model of the hinge section: the concrete on a polar grid
// of annular cells (half the ring, the bars being symmetric about the
// vertical), its laws written here from Mander, Priestley and Park (J.
// Struct. Eng. 114(8), 1988, with Popovics' curve), the steel's
// hardening parabola of Priestley, Seible and Calvi (1996), and each bar at
// its angle, taking the place of the concrete around it. It shares no code
// with the analysis: only the rules.
class PolarHinge {
public:
    struct Region {
        double outer, inner;
        double fcc, ecc, end;
        bool confined;
    };

    PolarHinge(const DesignInput& in, std::vector<Region> regions, double fco, double fy, double fu)
        : h_(in.h)
        , fco_(fco)
        , fy_(fy)
        , fu_(fu)
        , esh_(in.esh)
        , esu_(in.esu)
        , regions_(std::move(regions))
    {
        constexpr int kRadial = 24, kAround = 90;
        for (std::size_t k = 0; k < regions_.size(); ++k) {
            const Region& g = regions_[k];
            const double dr = (g.outer - g.inner) / kRadial, dt = pi / kAround;
            for (int i = 0; i < kRadial; ++i) {
                const double r = g.inner + (i + 0.5) * dr;
                for (int j = 0; j < kAround; ++j)
                    cells_.push_back({h_ / 2 - r * std::cos((j + 0.5) * dt), 2 * r * dr * dt, k});
            }
        }
        const auto ring = [&](double n, double d, double R) {
            for (int k = 0; k < static_cast<int>(n); ++k) {
                const double first = static_cast<int>(n) % 2 == 0 ? 180 / n : 0;
                const double angle = (first + 360 / n * k) * pi / 180;
                std::size_t region = 0;
                for (std::size_t g = 0; g < regions_.size(); ++g) {
                    if (R <= regions_[g].outer && R >= regions_[g].inner)
                        region = g;
                }
                bars_.push_back({h_ / 2 - R * std::cos(angle), pi * d * d / 4, region});
                deepest_ = std::max(deepest_, bars_.back().depth);
            }
        };
        ring(in.nbar, in.dbar, in.h / 2 - in.d1);
        ring(in.nbar2, in.dbar2, in.h / 2 - in.t + in.d2);
    }

    double concrete(const Region& g, double eps) const
    {
        if (eps <= 0 || eps > g.end)
            return 0;
        const double Ec = 5000 * std::sqrt(fco_);
        const double r = Ec / (Ec - g.fcc / g.ecc);
        const auto curve = [&](double e) { return g.fcc * (e / g.ecc) * r / (r - 1 + std::pow(e / g.ecc, r)); };
        if (g.confined || eps <= 2 * g.ecc)
            return curve(eps);
        return curve(2 * g.ecc) * (g.end - eps) / (g.end - 2 * g.ecc);
    }

    double steel(double eps) const
    {
        const double e = std::fabs(eps);
        double f = e <= fy_ / 200000 ? 200000 * e
                   : e <= esh_       ? fy_
                   : e <= esu_       ? fu_ - (fu_ - fy_) * std::pow((esu_ - e) / (esu_ - esh_), 2)
                                     : 0;
        return eps < 0 ? -f : f;
    }

    // P (N) and M (N·mm) at the face strain and curvature.
    std::pair<double, double> forces(double face, double phi) const
    {
        double P = 0, M = 0;
        for (const Cell& c : cells_) {
            const double F = c.area * concrete(regions_[c.region], face - phi * c.depth);
            P += F;
            M += F * (h_ / 2 - c.depth);
        }
        for (const Cell& b : bars_) {
            const double eps = face - phi * b.depth;
            const double F = b.area * (steel(eps) - concrete(regions_[b.region], eps));
            P += F;
            M += F * (h_ / 2 - b.depth);
        }
        return {P, M};
    }

    // The face strain that carries N at curvature phi: the first root above
    // `from`, a strain known to lie below it, bracketed by small steps (past
    // the crushing of the extreme fibres the force falls again), then closed
    // by false position.
    double face(double N, double phi, double from = -0.002) const
    {
        double lo = from, fLo = forces(lo, phi).first - N;
        while (fLo > 0)
            fLo = forces(lo -= 0.002, phi).first - N;
        double hi = lo, fHi = fLo;
        for (int i = 0; fHi < 0 && i < 2000; ++i) {
            lo = hi, fLo = fHi;
            fHi = forces(hi += 5e-5, phi).first - N;
        }
        for (int i = 0; i < 100 && hi - lo > 1e-14; ++i) {
            const double x = i % 3 == 2 ? (lo + hi) / 2 : lo - fLo * (hi - lo) / (fHi - fLo);
            const double f = forces(x, phi).first - N;
            (f < 0 ? lo : hi) = x;
            (f < 0 ? fLo : fHi) = f;
        }
        return (lo + hi) / 2;
    }

    // The least curvature at which strain(face, phi) reaches `limit`, by
    // bisection between 0 and `upper`; the face strain rises with the
    // curvature, so the lower end's is where the next search starts.
    template <typename Strain>
    double curvatureAt(double N, double upper, double limit, Strain strain) const
    {
        double lo = 0, hi = upper, faceLo = face(N, 0);
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2;
            const double f = face(N, mid, faceLo - 1e-4);
            if (strain(f, mid) < limit)
                lo = mid, faceLo = f;
            else
                hi = mid;
        }
        return (lo + hi) / 2;
    }
    double deepest() const { return deepest_; }

private:
    struct Cell {
        double depth, area;
        std::size_t region;
    };
    double h_, fco_, fy_, fu_, esh_, esu_;
    std::vector<Region> regions_;
    std::vector<Cell> cells_, bars_;
    double deepest_ = 0;
};

// The wall's regions by the rules of the confinement choice, worked here
// from the hoops: Mander's ρs, ke, fl, f'cc, εcc and the ultimate strain
// 0.004 + 1.4 ρs fyh εsu/f'cc.
std::vector<PolarHinge::Region> regionsOf(const DesignInput& in, double fco, double fyh)
{
    const double r = in.h / 2, hole = std::max(0.0, r - in.t);
    const double eco = 0.002;
    const PolarHinge::Region plain{0, 0, fco, eco, 0.005, false};
    const auto with = [](PolarHinge::Region g, double outer, double inner) {
        g.outer = outer, g.inner = inner;
        return g;
    };
    if (in.sTie == 0 || in.confinement == 2)
        return {with(plain, r, hole)};
    const double ring = r - in.d1 + in.dbar / 2 + in.dtie / 2, ds = 2 * ring;
    const double Ast = in.nbar * pi * in.dbar * in.dbar / 4 + in.nbar2 * pi * in.dbar2 * in.dbar2 / 4;
    double rhoS, core, inner = hole;
    if (in.confinement == 0) {
        rhoS = pi * in.dtie * in.dtie / (ds * in.sTie);
        core = pi * ds * ds / 4;
    } else {
        inner = r - in.t + in.d2 - in.dbar2 / 2 - in.dtie2 / 2;
        core = pi * (ring * ring - inner * inner);
        rhoS = (pi * in.dtie * in.dtie / 4 * 2 * pi * ring / in.sTie +
                pi * in.dtie2 * in.dtie2 / 4 * 2 * pi * inner / in.sTie2) /
               core;
    }
    // Of two layers, the wider clear pitch.
    const double pitch = in.confinement == 0 ? in.sTie - in.dtie : std::max(in.sTie - in.dtie, in.sTie2 - in.dtie2);
    const double clear = 1 - pitch / (2 * ds);
    const double ke = std::min(1.0, (in.ties == Ties::spiral ? clear : clear * clear) / (1 - Ast / core));
    const double fl = ke * rhoS * fyh / 2;
    const double fcc = fco * (2.254 * std::sqrt(1 + 7.94 * fl / fco) - 2 * fl / fco - 1.254);
    const PolarHinge::Region confined{
        ring, inner, fcc, eco * (1 + 5 * (fcc / fco - 1)), 0.004 + 1.4 * rhoS * fyh * in.esu / fcc, true};
    std::vector<PolarHinge::Region> out{with(plain, r, ring), confined};
    if (inner > hole)
        out.push_back(with(plain, inner, hole));
    return out;
}

struct Pier {
    std::string_view name;
    double t;
    int confinement;
    bool inner;
    double axial;  // N/(f'ce Ag)
};

DesignInput pierOf(const Pier& p)
{
    DesignInput in;
    in.h = 1800, in.t = p.t, in.d1 = 70, in.nbar = 40, in.dbar = 29, in.fy = 420, in.fc = 30;
    in.dtie = 16, in.sTie = 90, in.ties = Ties::tied, in.confinement = p.confinement;
    if (p.inner) {
        in.nbar2 = 32, in.dbar2 = 22, in.d2 = 70, in.dtie2 = 13, in.sTie2 = 90, in.crossties = 4;
    }
    return in;
}

double areaOf(const DesignInput& in)
{
    const double hole = std::max(0.0, in.h - 2 * in.t);
    return pi / 4 * (in.h * in.h - hole * hole);
}

// Piers of one and two layers of hoops, hollow and solid, under the three
// confinement choices and axial loads from 0 to 0.3 f'ce Ag: the first yield
// and the ultimate curvature, with their moments, as the polar model finds
// them, within 1 %.
// A plane section's strain by similar triangles (worked by hand): εcu =
// 0.003 at the face, the neutral axis at 300 mm, so 0.003 (300 − d)/300;
// the same plane given by its curvature 0.003/300 = 1e-5 per mm.
TEST(StrainPlane, BothFormsGiveThePlanesStrain)
{
    const StrainPlane byDepth = StrainPlane::ofDepth(300), byCurvature{0.003, 1e-5};
    struct Case {
        double depth, compression;
    };
    for (const Case& k : {Case{0, 0.003}, Case{150, 0.0015}, Case{450, -0.0015}, Case{900, -0.006}}) {
        SCOPED_TRACE(k.depth);
        for (const StrainPlane& p : {byDepth, byCurvature}) {
            EXPECT_NEAR(p.at(k.depth), k.compression, 1e-17);
            EXPECT_NEAR(p.tensionAt(k.depth), -k.compression, 1e-17);
        }
    }
    EXPECT_EQ(byDepth.neutralAxis(), 300);
    EXPECT_NEAR(byCurvature.neutralAxis(), 300, 1e-10);
    // At the neutral axis nothing is strained, with no sign either way (a
    // strain printed as -0 would be a fault of the text).
    EXPECT_FALSE(std::signbit(byDepth.at(300)));
    EXPECT_FALSE(std::signbit(byDepth.tensionAt(300)));
    EXPECT_EQ(byDepth.at(300), 0);
    // A neutral axis at infinity: the face strain throughout, to the bit.
    const StrainPlane uniform = StrainPlane::ofDepth(INFINITY);
    EXPECT_EQ(uniform.at(0), 0.003);
    EXPECT_EQ(uniform.at(2400), 0.003);
    EXPECT_EQ(uniform.tensionAt(2400), -0.003);
    EXPECT_TRUE(std::isinf(uniform.neutralAxis()));
}

TEST(MomentCurvature, KeyPointsAgreeWithAPolarFibreModel)
{
    const Pier piers[] = {
        {"one layer, outer", 300, 0, false, 0.0},    {"one layer, outer", 300, 0, false, 0.15},
        {"one layer, outer", 300, 0, false, 0.3},    {"two layers", 360, 1, true, 0.0},
        {"two layers", 360, 1, true, 0.15},          {"two layers", 360, 1, true, 0.3},
        {"unconfined wall", 300, 2, false, 0.1},     {"solid, outer", 900, 0, false, 0.1},
        {"one layer, no hoops", 300, 0, false, 0.2},
    };
    for (const Pier& p : piers) {
        DesignInput in = pierOf(p);
        if (p.name == "one layer, no hoops")
            in.sTie = 0;
        const HingeMaterials m = HingeMaterialsOf(in);
        const double N = p.axial * m.fc * areaOf(in);
        SCOPED_TRACE(std::string(p.name) + " at N/(f'ce Ag) " + std::to_string(p.axial));
        const MomentCurvatureResult r = MomentCurvature(in, N / 1000);
        ASSERT_FALSE(r.error) << *r.error;

        const PolarHinge model(in, regionsOf(in, m.fc, m.fyh), m.fc, m.fy, m.fu);
        // The search ends a little beyond the analysis's ultimate, where the section still carries N.
        const double upper = 1.2 * r.ultimate.step.phi;
        const double yieldBar = model.curvatureAt(
            N, upper, m.fy / 200000, [&](double face, double phi) { return phi * model.deepest() - face; });
        const double yieldFace = model.curvatureAt(N, upper, 0.002, [](double face, double) { return face; });
        const double phiYield = std::min(yieldBar, yieldFace);
        EXPECT_NEAR(r.firstYield.step.phi, phiYield, 0.01 * phiYield);
        const double MYield = model.forces(model.face(N, phiYield), phiYield).second;
        EXPECT_NEAR(r.firstYield.step.M, MYield, 0.01 * MYield);

        // The ultimate: the first limit reached, as the analysis names it.
        const auto& limit = r.ultimate.limit;
        double phiU;
        if (limit == "confined concrete at ecu") {
            const double ecu = regionsOf(in, m.fc, m.fyh)[1].end;
            const double depth = in.h / 2 - (in.h / 2 - in.d1 + in.dbar / 2 + in.dtie / 2);
            phiU = model.curvatureAt(N, upper, ecu, [&](double face, double phi) { return face - phi * depth; });
        } else if (limit == "inside face at inside_limit") {
            phiU =
                model.curvatureAt(N, upper, in.insideLimit, [&](double face, double phi) { return face - phi * in.t; });
        } else if (limit == "unconfined face at 0.004") {
            phiU = model.curvatureAt(N, upper, 0.004, [](double face, double) { return face; });
        } else {
            ASSERT_EQ(limit, "bar at esu_r");
            phiU = model.curvatureAt(N, upper, in.esuR,
                                     [&](double face, double phi) { return phi * model.deepest() - face; });
        }
        EXPECT_NEAR(r.ultimate.step.phi, phiU, 0.01 * phiU) << limit;
        const double MU = model.forces(model.face(N, phiU), phiU).second;
        EXPECT_NEAR(r.ultimate.step.M, MU, 0.01 * MU) << limit;
    }
}

// Every step of the curve balances N to a millionth of its largest force,
// and its moment, summed again by the polar model at the step's own plane,
// is the same within 1 %.
TEST(MomentCurvature, EveryStepIsInEquilibrium)
{
    for (const Pier& p : {Pier{"one layer", 300, 0, false, 0.2}, Pier{"two layers", 360, 1, true, 0.1}}) {
        SCOPED_TRACE(p.name);
        const DesignInput in = pierOf(p);
        const HingeMaterials m = HingeMaterialsOf(in);
        const double N = p.axial * m.fc * areaOf(in);
        const MomentCurvatureResult r = MomentCurvature(in, N / 1000);
        ASSERT_FALSE(r.error) << *r.error;
        ASSERT_EQ(r.curve.size(), 201u);
        const PolarHinge model(in, regionsOf(in, m.fc, m.fyh), m.fc, m.fy, m.fu);
        for (std::size_t i = 1; i < r.curve.size(); i += 10) {
            const CurvatureStep& s = r.curve[i];
            EXPECT_LE(std::fabs(s.residual), 1e-6 * s.largest) << "step " << i;
            const auto [P, M] = model.forces(s.epsFace, s.phi);
            EXPECT_NEAR(P, N, 0.01 * m.fc * areaOf(in)) << "step " << i;
            EXPECT_NEAR(M, s.M, 0.01 * s.M) << "step " << i;
        }
    }
}

// The limits of the model: the curve runs from 0 to the ultimate without a
// jump and names the limit that ends it; hollow piers without hoops are the
// unconfined wall to the bit; the idealised yield lies between first yield
// and the ultimate.
TEST(MomentCurvature, CurveIsContinuousAndEndsAtANamedLimit)
{
    const DesignInput in = pierOf({"one layer", 300, 0, false, 0.1});
    const MomentCurvatureResult r = MomentCurvature(in, 5000);
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.curve.front().phi, 0);
    EXPECT_EQ(r.curve.back().phi, r.ultimate.step.phi);
    EXPECT_FALSE(r.ultimate.limit.empty());
    // No step's moment changes by more than the uncracked section's
    // stiffness, Ec Ig of the concrete and Es Is of the bars, gives.
    const double Ec = 5000 * std::sqrt(1.3 * in.fc), R = in.h / 2, hole = R - in.t;
    const double stiffness = Ec * pi / 4 * (std::pow(R, 4) - std::pow(hole, 4)) +
                             200000 * in.nbar * pi * in.dbar * in.dbar / 4 * std::pow(R - in.d1, 2) / 2;
    for (std::size_t i = 1; i < r.curve.size(); ++i) {
        const double dphi = r.curve[i].phi - r.curve[i - 1].phi;
        EXPECT_LT(std::fabs(r.curve[i].M - r.curve[i - 1].M), 1.01 * stiffness * dphi) << "step " << i;
    }
    EXPECT_GT(r.phiY, r.firstYield.step.phi);
    EXPECT_LT(r.phiY, r.ultimate.step.phi);
    EXPECT_GT(r.muPhi, 1);

    DesignInput bare = in, none = in;
    bare.sTie = 0;
    none.confinement = 2;
    const MomentCurvatureResult a = MomentCurvature(bare, 5000), b = MomentCurvature(none, 5000);
    ASSERT_FALSE(a.error || b.error);
    EXPECT_EQ(a.ultimate.limit, "unconfined face at 0.004");
    EXPECT_EQ(a.ultimate.step.phi, b.ultimate.step.phi);
    EXPECT_EQ(a.ultimate.step.M, b.ultimate.step.M);
    EXPECT_LT(a.ultimate.step.phi, r.ultimate.step.phi);
}

// A pier near its axial strength at the ultimate: past the crushing of the
// extreme confined fibre no plane carries N, and a root far beyond, of
// crushed concrete, once ended its curve at 0.048 on the face. Every step
// keeps the confined concrete within its ultimate strain.
TEST(MomentCurvature, StaysOnTheSectionsOwnBranch)
{
    DesignInput in;
    in.h = 2000, in.t = 300, in.d1 = 70, in.nbar = 42, in.dbar = 25, in.fy = 420, in.fc = 25;
    in.dtie = 16, in.sTie = 100;
    const MomentCurvatureResult r = MomentCurvature(in, 7521);
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.ultimate.limit, "confined concrete at ecu");
    for (const CurvatureStep& s : r.curve)
        EXPECT_LE(s.epsConfined, r.confinement.ecu * (1 + 1e-9)) << s.phi;
    EXPECT_LT(r.ultimate.step.epsFace, 0.02);
}

// A published test: Wong, Paulay and Priestley, "Squat circular bridge piers
// under multi-directional seismic attack", University of Canterbury Report
// 90-4 (1990), unit 1, as the PEER Structural Performance Database records
// it: a 400 mm spiral column, cantilever 800 mm, f'c 38 MPa, 20 Ø16 of fy
// 423 and fu 577 MPa, a Ø10 spiral at 60 mm of fyh 300 MPa with 20 mm cover
// to its centre, 907 kN; it failed in flexure, its spiral fracturing at a
// displacement of 40 mm. With the measured strengths the energy balance's
// ultimate strain, which marks the spiral's fracture, gives 36.5 mm: within
// 15 % of the test (the database gives one test and no scatter; 15 % is our
// bound). No test of a hollow column could be read with its details: the
// one-layer hollow units (Zahn, Park and Priestley 1990; Hoshikuma and
// Priestley 2000) are not reproduced here.
TEST(MomentCurvature, UltimateDisplacementOfAPublishedSpiralColumn)
{
    DesignInput in;
    in.h = 400, in.t = 200, in.d1 = 20 + 5 + 8, in.nbar = 20, in.dbar = 16, in.fy = 423, in.fc = 38;
    in.ties = Ties::spiral, in.dtie = 10, in.sTie = 60, in.fyh = 300, in.fu = 577, in.expected = 1, in.L = 800;
    const MomentCurvatureResult r = MomentCurvature(in, 907);
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_EQ(r.ultimate.limit, "confined concrete at ecu");
    EXPECT_NEAR(r.deltaU, 40, 0.15 * 40);
}

// Mander's full energy balance: at the ultimate strain it returns, the
// hoops' 110 ρs MJ/m³ equals the confined concrete's and the compressed
// bars' energy less the unconfined concrete's 0.017 √f'co, integrated here
// by Simpson's rule on the polar model's own laws; the closed form
// 0.004 + 1.4 ρs fyh εsu/f'cc is the smaller, as it is meant to be
// conservative (Priestley, Seible and Calvi 1996). On the spiral column of
// Wong et al. the balance gives 55.6 mm against the test's 40 mm.
TEST(MomentCurvature, EnergyBalanceUltimateStrain)
{
    for (const Pier& p : {Pier{"one layer", 300, 0, false, 0.1}, Pier{"two layers", 360, 1, true, 0.1}}) {
        SCOPED_TRACE(p.name);
        DesignInput in = pierOf(p);
        in.ecuBy = 1;
        const MomentCurvatureResult energy = MomentCurvature(in, 5000);
        ASSERT_FALSE(energy.error) << *energy.error;
        in.ecuBy = 0;
        const MomentCurvatureResult closed = MomentCurvature(in, 5000);
        ASSERT_FALSE(closed.error) << *closed.error;
        const Confinement& c = energy.confinement;
        EXPECT_GT(c.ecu, closed.confinement.ecu);
        // Where a bar reaches esu_r first, the curve ends there under both.
        EXPECT_GE(energy.ultimate.step.phi, closed.ultimate.step.phi);

        const HingeMaterials& m = energy.materials;
        PolarHinge::Region core{0, 0, c.fcc, c.ecc, 1, true};
        const PolarHinge model(in, {core}, m.fc, m.fy, m.fu);
        const int n = 20000;  // even
        const double h = c.ecu / n;
        double work = 0;
        for (int i = 0; i <= n; ++i) {
            const double eps = i * h;
            const double f = model.concrete(core, eps) + c.rhoCc * model.steel(eps);
            work += f * (i == 0 || i == n ? 1 : i % 2 == 1 ? 4 : 2);
        }
        work *= h / 3;
        EXPECT_NEAR(work, 110 * c.rhoS + 0.017 * std::sqrt(m.fc), 1e-3 * work);
    }
}

// The member of a cantilever by Priestley, Calvi and Kowalsky (2007):
// worked here by hand from the curve's own φy, φu and Mp for L = 9 m, dbl 29
// mm, fye 462 MPa, fue 577.5 MPa: Lsp = 0.022·462·29 = 294.8 mm, k = 0.2·0.25
// = 0.05, Lp = 0.05·9000 + 294.8 = 744.8 mm. Fixed at both ends the shear
// span halves and the overstrength shear doubles.
TEST(MomentCurvature, MemberDisplacementsAndOverstrength)
{
    DesignInput in = pierOf({"one layer", 300, 0, false, 0.1});
    in.L = 9000;
    const MomentCurvatureResult r = MomentCurvature(in, 5000);
    ASSERT_FALSE(r.error) << *r.error;
    EXPECT_NEAR(r.Lsp, 294.756, 1e-3);
    EXPECT_NEAR(r.Lp, 744.756, 1e-3);
    const double dy = r.phiY * (9000 + 294.756) * (9000 + 294.756) / 3;
    EXPECT_NEAR(r.deltaY, dy, 1e-9 * dy);
    EXPECT_NEAR(r.deltaU, dy + (r.ultimate.step.phi - r.phiY) * 744.756 * 9000, 1e-6 * r.deltaU);
    EXPECT_NEAR(r.Mo, 1.2 * r.Mp / 1e6, 1e-9 * r.Mo);
    EXPECT_NEAR(r.Vo, r.Mo / 9, 1e-9 * r.Vo);

    in.fixity = 1;
    const MomentCurvatureResult f = MomentCurvature(in, 5000);
    ASSERT_FALSE(f.error) << *f.error;
    EXPECT_EQ(f.Lc, 4500);
    EXPECT_NEAR(f.Vo, 2 * f.Mo / 9, 1e-9 * f.Vo);
}

// Inputs the hinge cannot be analysed with, each named.
TEST(MomentCurvature, RefusedInputsNameTheRule)
{
    struct Case {
        std::string_view what;
        void (*change)(DesignInput&);
        std::string_view message;
    };
    const Case cases[] = {
        {"two layers without crossties", [](DesignInput& in) { in.crossties = 0; }, "crossties"},
        {"two layers without an inner layer", [](DesignInput& in) { in.dtie2 = 0; }, "inner hoop layer"},
        {"pitch below the hoop", [](DesignInput& in) { in.sTie = 10; }, "s_tie is 10"},
        {"concrete beyond Mander's curve", [](DesignInput& in) { in.fc = 80; }, "below 100 MPa"},
        {"hardening that falls", [](DesignInput& in) { in.fu = 400; }, "hardening must rise"},
        {"axial load beyond the section", [](DesignInput& in) { in.N = 1; }, "axial strength"},
        // Found by the fuzz target: a length of 1e-312 mm made the shear infinite.
        {"a member too short for finite numbers", [](DesignInput& in) { in.L = 1e-312; }, "is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignInput in = pierOf({"two layers", 360, 1, true, 0});
        c.change(in);
        const MomentCurvatureResult r = MomentCurvature(in, in.N == 1 ? 1e6 : 0);
        ASSERT_TRUE(r.error);
        EXPECT_NE(r.error->find(c.message), std::string::npos) << *r.error;
    }
}

// Found by the fuzz target: a ring of 5e12 mm, whose forces round coarser
// than any plane balances, ends with its reason, not a curve. Its wall of
// 200 mm is under a millionth of h, so the reason is now the input's:
// before that rule it was that no limit was reached.
TEST(MomentCurvature, AnImmenseRingEndsWithItsReason)
{
    DesignInput in;
    in.h = 5153960755200, in.d1 = 60, in.t = 200, in.nbar = 30, in.dbar = 16, in.fy = 420, in.fc = 35;
    in.sTie = 4.778309726736481e-299, in.L = 9000;
    const MomentCurvatureResult r = MomentCurvature(in, 0, 40);
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.error->find("t is 200: the wall must be at least a millionth of h"), std::string::npos) << *r.error;
}

// Found by the hinge's fuzz target: bars that yield at 0.0005 MPa, a yield
// strain of 2.5e-9, millions of times under the bars' ultimate. The march's
// steps, at most the curvature of first yield, reach no limit in their
// 10 000: the run ends with that reason, never a curve, and in bounded time.
TEST(MomentCurvature, BarsThatYieldAtAlmostNothingEndWithTheReason)
{
    DesignInput in;
    in.h = 1800, in.d1 = 70, in.t = 300, in.nbar = 40, in.dbar = 29, in.fy = 0.0005, in.fc = 30;
    in.dtie = 16, in.sTie = 90, in.L = 9000;
    const MomentCurvatureResult r = MomentCurvature(in, 0, 40);
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.error->find("no limit was reached up to a curvature of"), std::string::npos) << *r.error;
}

}  // namespace

namespace {

// The shear strength of the hollow pier by ACI 318-19 22.5, worked by hand:
// h 1800, t 300, f'c 30, hoops Ø16 at 90, fyt 420. Av/s = 2·201.062/90 =
// 4.46804 mm²/mm, d = 0.8·1800 = 1440, bw = 2·300 = 600 mm, Vs = 4.46804·420·1440
// = 2702.27 kN. Under Nu = 5000 kN, Ag = 1 413 717 mm²: Nu/(6 Ag) = 0.58946 MPa,
// Vc = (0.17 √30 + 0.58946)·600·1440 = 1313.79 kN, φVn = 0.75·4016.06 = 3012.05
// kN; the section's limit φ(Vc + 0.66 √30 bw d) = 0.75·(1313.79 + 3123.33) =
// 3327.84 kN. Under 1000 kN, below Ag f'c/20 = 2120.6 kN, Vc is 0 (18.7.6.2.1).
TEST(HollowShear, ByAci318Chapter22)
{
    DesignInput in;
    in.h = 1800, in.t = 300, in.d1 = 70, in.nbar = 40, in.dbar = 29, in.fy = 420, in.fc = 30;
    in.dtie = 16, in.sTie = 90;
    const ShearStrength s = HollowShear(in, 5000, 1656.2);
    EXPECT_NEAR(s.AvOverS, 4.46804, 1e-5);
    EXPECT_EQ(s.d, 1440);
    EXPECT_EQ(s.bw, 600);
    EXPECT_NEAR(s.Vs, 2702.27, 0.01);
    EXPECT_NEAR(s.Vc, 1313.79, 0.01);
    EXPECT_NEAR(s.phiVn, 3012.05, 0.01);
    ASSERT_EQ(s.checks.size(), 2u);
    EXPECT_TRUE(s.checks[0].ok());
    EXPECT_EQ(s.checks[0].clause, "22.5.1.1");
    EXPECT_NEAR(s.checks[1].capacity, 3327.84, 0.01);

    const ShearStrength low = HollowShear(in, 1000, 3000);
    EXPECT_TRUE(low.VcNeglected);
    EXPECT_EQ(low.Vc, 0);
    EXPECT_NEAR(low.phiVn, 0.75 * 2702.27, 0.01);
    EXPECT_FALSE(low.checks[0].ok());

    // A solid section takes its diameter as the width (22.5.2.2).
    in.t = 900;
    EXPECT_EQ(HollowShear(in, 5000, 0).bw, 1800);
}

}  // namespace
