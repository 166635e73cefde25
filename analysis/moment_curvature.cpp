// SPDX-License-Identifier: MIT
#include "analysis/moment_curvature.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "analysis/fibre_section.h"
#include "analysis/number_text.h"

namespace silinder {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string number(double v) { return ShortestText(v); }

// The crushing strain of unconfined concrete taken as its ultimate where
// nothing confines it, and the strains of first yield and of the nominal
// moment (Priestley, Calvi and Kowalsky, Displacement-Based Seismic Design of
// Structures, 2007: first yield at εy or εc = 0.002, the nominal moment
// at εc = 0.004 or εs = 0.015).
constexpr double kUnconfinedUltimate = 0.004;
constexpr double kFirstYieldConcrete = 0.002;
constexpr double kNominalConcrete = 0.004;
constexpr double kNominalSteel = 0.015;
constexpr std::string_view kNoLongerCarried = "the section no longer carries N";

double barArea(double d) { return std::numbers::pi * d * d / 4; }

// Mander's effectiveness of circular hoops or a spiral: (1 − s'/(2 ds))² or
// (1 − s'/(2 ds)) over 1 − ρcc, s' the clear pitch (Mander, Priestley and
// Park 1988); no more than 1, as the concrete confined
// effectively is no more than the core's.
double effectiveness(bool spiral, double clearPitch, double ds, double rhoCc)
{
    const double f = 1 - clearPitch / (2 * ds);
    return std::min(1.0, (spiral ? f : f * f) / (1 - rhoCc));
}

}  // namespace

double EnergyBalanceUltimate(const ManderConcrete& confined, double rhoS, double rhoCc, const HardeningSteel& bars,
                             double fco)
{
    // Mander, Priestley and Park (1988): the hoops' strain energy
    // to fracture, 110 ρs MJ/m³, pays for the confined concrete's and the
    // longitudinal bars' energy in compression beyond the unconfined
    // concrete's, 0.017 √f'co MJ/m³ (MPa in these units). The curves are
    // integrated by the trapezoid rule in steps of 1e-5.
    const double hoops = 110 * rhoS + 0.017 * std::sqrt(fco);
    ManderConcrete law = confined;
    law.end = 1;  // the curve itself, not cut at an ultimate strain
    constexpr double kStep = 1e-5;
    double energy = 0, before = 0;
    for (double eps = kStep; eps <= 0.1; eps += kStep) {
        const double now = law.stress(eps) + rhoCc * bars.stress(eps);
        const double gained = (before + now) / 2 * kStep;
        if (energy + gained >= hoops)
            return eps - kStep + kStep * (hoops - energy) / gained;
        energy += gained;
        before = now;
    }
    return 0;
}

HingeMaterials HingeMaterialsOf(const DesignInput& in)
{
    // Expected strengths f'ce = 1.3 f'c and fye = 1.1 fy, for the hinge's
    // capacity (AASHTO Guide Specifications for LRFD Seismic Bridge Design,
    // 8.4.4 and 8.4.2); as given otherwise.
    const bool expected = in.expected == 0;
    const double steel = expected ? 1.1 : 1;
    HingeMaterials m;
    m.fc = expected ? 1.3 * in.fc : in.fc;
    m.fy = steel * in.fy;
    m.fyh = steel * (in.fyh > 0 ? in.fyh : in.fy);
    // The least tensile-to-yield ratio of ASTM A706 and SNI 2052 BjTS 420B bars, 1.25, where fu is not given.
    m.fu = steel * (in.fu > 0 ? in.fu : 1.25 * in.fy);
    m.steel = {m.fy, m.fu, kEs, in.esh, in.esu};
    return m;
}

std::optional<Confinement> ConfinementOf(const DesignInput& in, const HingeMaterials& m, std::string* error)
{
    const auto fail = [&](std::string why) -> std::optional<Confinement> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    // Mander's curve rises to its peak only while the initial modulus
    // exceeds the secant one, 5000 √f'c > f'c/0.002: below 100 MPa.
    if (!(m.fc < 100))
        return fail("fc is " + number(m.fc) + " MPa as the hinge takes it: Mander's concrete holds below 100 MPa");
    Confinement c;
    c.choice = static_cast<HollowConfinement>(in.confinement);
    const double r = in.h / 2;
    const double rHole = std::max(0.0, in.h / 2 - in.t);
    const bool hollow = rHole > 0;
    const ManderConcrete plain = Unconfined(m.fc);
    const bool hoops = in.sTie > 0 && in.dtie > 0;
    if (!hoops || c.choice == HollowConfinement::none) {
        c.regions = {{r, rHole, plain}};
        return c;
    }
    const double ring = OuterRingRadius(in) + in.dbar / 2 + in.dtie / 2;  // the hoops' centreline
    c.ds = 2 * ring;
    if (!(ring + in.dtie / 2 <= r))
        return fail("dtie is " + number(in.dtie) + ": the hoops around the outer bars lie outside the section");
    if (!(in.sTie > in.dtie))
        return fail("s_tie is " + number(in.sTie) +
                    ": the hoops' pitch must exceed their diameter dtie = " + number(in.dtie));
    const bool spiral = in.ties == Ties::spiral;
    const double Ast = in.nbar * barArea(in.dbar) + in.nbar2 * barArea(in.dbar2);
    const double clear = in.sTie - in.dtie;
    double inner = rHole;
    if (c.choice == HollowConfinement::outerLayer) {
        // As for a solid core inside the hoops.
        const double core = std::numbers::pi * c.ds * c.ds / 4;
        c.rhoS = 4 * barArea(in.dtie) / (c.ds * in.sTie);
        c.rhoCc = Ast / core;
        c.ke = effectiveness(spiral, clear, c.ds, c.rhoCc);
    } else {
        if (!hollow)
            return fail("confinement is two-layers: a solid section has no inner layer (give outer)");
        if (!(in.dtie2 > 0 && in.sTie2 > in.dtie2 && in.nbar2 > 0))
            return fail("confinement is two-layers: it needs the inner ring's bars (--inner) and an inner hoop layer, "
                        "dtie2 and s_tie2 greater than dtie2");
        if (!(in.crossties > 0))
            return fail("confinement is two-layers: the wall is confined only where crossties tie the layers through "
                        "it (crossties is 0; give outer or none)");
        const double ring2 = InnerRingRadius(in) - in.dbar2 / 2 - in.dtie2 / 2;
        if (!(ring2 - in.dtie2 / 2 >= rHole && ring2 < ring))
            return fail("dtie2 is " + number(in.dtie2) +
                        ": the inner hoops inside the inner bars lie outside the wall");
        const double ds2 = 2 * ring2;
        const double wall = std::numbers::pi / 4 * (c.ds * c.ds - ds2 * ds2);
        c.rhoS = (barArea(in.dtie) * std::numbers::pi * c.ds / in.sTie +
                  barArea(in.dtie2) * std::numbers::pi * ds2 / in.sTie2) /
                 wall;
        c.rhoCc = Ast / wall;
        c.ke = effectiveness(spiral, std::max(clear, in.sTie2 - in.dtie2), c.ds, c.rhoCc);
        inner = ring2;
    }
    if (!(c.ke > 0))
        return fail("s_tie is " + number(in.sTie) + ": hoops so far apart confine nothing (ke " + number(c.ke) + ")");
    c.confined = true;
    c.fl = 0.5 * c.ke * c.rhoS * m.fyh;
    ManderConcrete core = Confined(m.fc, c.fl, 0);
    if (in.ecuBy == 1) {
        core.end = EnergyBalanceUltimate(core, c.rhoS, c.rhoCc, m.steel, m.fc);
        if (!(core.end > 0))
            return fail("ecu_by is energy: the hoops' energy is not exhausted by a strain of 0.1 (rho_s " +
                        number(c.rhoS) + "); give closed-form");
    } else {
        // The energy balance's closed form, 0.004 + 1.4 ρs fyh εsu/f'cc
        // (Priestley, Seible and Calvi, Seismic Design and Retrofit of Bridges, 1996).
        core.end = 0.004 + 1.4 * c.rhoS * m.fyh * in.esu / core.fcc;
    }
    c.fcc = core.fcc;
    c.ecc = core.ecc;
    c.ecu = core.end;
    c.confinedOuter = ring;
    c.confinedInner = inner;
    c.regions = {{r, ring, plain}, {ring, inner, core}};
    if (inner > rHole)
        c.regions.push_back({inner, rHole, plain});
    return c;
}

namespace {

// One of the strains watched along the curve, with the limit it may reach.
struct Limit {
    std::string name;
    double CurvatureStep::*strain;
    double value;
};

class Curve {
public:
    Curve(const DesignInput& in, const SectionFibres& fibres, const Confinement& confinement, double N)
        : in_(in)
        , fibres_(fibres)
        , confinement_(confinement)
        , N_(N)
    {
        for (const Bar& b : fibres.bars()) {
            if (b.ring == 3)
                continue;
            deepest_ = std::max(deepest_, b.depth);
            shallowest_ = std::min(shallowest_, b.depth);
        }
    }

    // The step at curvature phi, from the face strain `guess`; nothing where
    // no plane carries N.
    std::optional<CurvatureStep> at(double phi, double guess) const
    {
        const auto plane = fibres_.balance(N_, phi, guess);
        if (!plane)
            return std::nullopt;
        const SectionFibres::Forces f = fibres_.at(*plane);
        CurvatureStep s;
        s.phi = phi;
        s.M = f.M;
        s.c = plane->neutralAxis();
        s.epsFace = plane->face;
        s.epsConfined = confinement_.confined ? plane->at(in_.h / 2 - confinement_.confinedOuter) : kNaN;
        s.epsInside = in_.t < in_.h / 2 ? plane->at(in_.t) : kNaN;
        s.epsBarT = -plane->at(deepest_);
        s.epsBarC = plane->at(shallowest_);
        s.residual = f.P - N_;
        s.largest = f.largest;
        return s;
    }

    // Of the limits, the one nearest to being reached at s, as a share
    // beyond it (≥ 0 once reached).
    static double reached(const std::vector<Limit>& limits, const CurvatureStep& s, std::size_t* which = nullptr)
    {
        double worst = -std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < limits.size(); ++k) {
            const double v = s.*limits[k].strain / limits[k].value - 1;
            if (v > worst) {
                worst = v;
                if (which)
                    *which = k;
            }
        }
        return worst;
    }

    // Between a step short of the limits and one past them, the curvature
    // where the first is reached; or, where no plane carries N before it,
    // the last step that does.
    CurvaturePoint crossing(const std::vector<Limit>& limits, CurvatureStep below, CurvatureStep above) const
    {
        double hi = above.phi;
        bool carried = true;  // whether `above` is the state at hi
        for (int i = 0; i < 60 && hi - below.phi > 1e-12 * hi; ++i) {
            const double phi = (below.phi + hi) / 2;
            const auto mid = at(phi, below.epsFace);
            if (!mid) {
                hi = phi, carried = false;
            } else if (reached(limits, *mid) < 0) {
                below = *mid;
            } else {
                above = *mid, hi = phi, carried = true;
            }
        }
        if (!carried)
            return {below, std::string(kNoLongerCarried)};
        std::size_t which = 0;
        reached(limits, above, &which);
        return {above, limits[which].name};
    }

private:
    const DesignInput& in_;
    const SectionFibres& fibres_;
    const Confinement& confinement_;
    double N_;
    double deepest_ = 0, shallowest_ = std::numeric_limits<double>::infinity();
};

}  // namespace

MomentCurvatureResult MomentCurvature(const DesignInput& in, double N, int steps)
{
    MomentCurvatureResult out;
    out.N = N;
    const auto fail = [&](std::string why) {
        out.error = std::move(why);
        return out;
    };
    if (auto error = CheckDesignInput(in))
        return fail(*error);
    out.materials = HingeMaterialsOf(in);
    const HingeMaterials& m = out.materials;
    if (!(m.fu > m.fy && in.esh > m.fy / kEs && in.esu > in.esh && in.esuR > 0 && in.esuR <= in.esu))
        return fail("the bars' hardening must rise: fy/Es < esh < esu, fu > fy and 0 < esu_r <= esu (fu " +
                    number(m.fu) + ", fy " + number(m.fy) + ", esh " + number(in.esh) + ", esu " + number(in.esu) +
                    ", esu_r " + number(in.esuR) + ")");
    std::string error;
    const auto confinement = ConfinementOf(in, m, &error);
    if (!confinement)
        return fail(error);
    out.confinement = *confinement;
    DesignInput section = in;
    section.fc = m.fc;
    section.fy = m.fy;
    const DesignSection bars(section, in.rotation);
    const SectionFibres fibres(bars, confinement->regions, m.steel);
    const Curve curve(in, fibres, out.confinement, N * 1000);

    std::vector<Limit> ultimate;
    if (confinement->confined) {
        ultimate.push_back({"confined concrete at ecu", &CurvatureStep::epsConfined, confinement->ecu});
        if (confinement->choice == HollowConfinement::outerLayer && in.t < in.h / 2)
            ultimate.push_back({"inside face at inside_limit", &CurvatureStep::epsInside, in.insideLimit});
    } else {
        ultimate.push_back({"unconfined face at 0.004", &CurvatureStep::epsFace, kUnconfinedUltimate});
    }
    ultimate.push_back({"bar at esu_r", &CurvatureStep::epsBarT, in.esuR});
    const std::vector<Limit> yield{{"bar at fy/Es", &CurvatureStep::epsBarT, m.fy / kEs},
                                   {"concrete at 0.002", &CurvatureStep::epsFace, kFirstYieldConcrete}};
    const std::vector<Limit> nominal{{"concrete at 0.004", &CurvatureStep::epsFace, kNominalConcrete},
                                     {"bar at 0.015", &CurvatureStep::epsBarT, kNominalSteel}};

    auto start = curve.at(0, 0);
    if (!start)
        return fail("N = " + number(N) +
                    " kN: no strain plane of the section carries it (beyond its axial strength with these materials, "
                    "or its forces too large for their precision)");
    // March in growing steps from a tenth of the curvature a yielding bar
    // half the depth from the neutral axis would give, and find each set of
    // limits between the step short of it and the one past it.
    const double rough = (m.fy / kEs) / (0.5 * in.h);
    double dphi = rough / 10;
    CurvatureStep last = *start;
    std::optional<CurvaturePoint> first, nom, ult;
    for (int i = 0; i < 10000 && !ult; ++i) {
        auto next = curve.at(last.phi + dphi, last.epsFace);
        // Where no plane carries N, closer steps may still reach a limit first.
        for (int k = 0; !next && k < 30; ++k)
            next = curve.at(last.phi + (dphi /= 2), last.epsFace);
        if (!next) {
            ult = CurvaturePoint{last, std::string(kNoLongerCarried)};
            break;
        }
        if (!first && Curve::reached(yield, *next) >= 0)
            first = curve.crossing(yield, last, *next);
        if (!nom && Curve::reached(nominal, *next) >= 0)
            nom = curve.crossing(nominal, last, *next);
        if (Curve::reached(ultimate, *next) >= 0)
            ult = curve.crossing(ultimate, last, *next);
        last = *next;
        if (first)
            dphi = std::min(dphi * 1.1, rough);
    }
    if (!ult)
        return fail("no limit was reached up to a curvature of " + number(last.phi) + " 1/mm");
    out.ultimate = *ult;
    out.firstYield = first && first->step.phi <= ult->step.phi ? *first : *ult;
    out.nominal = nom && nom->step.phi <= ult->step.phi ? *nom : *ult;

    const double phiU = out.ultimate.step.phi;
    out.curve.reserve(static_cast<std::size_t>(steps) + 1);
    out.curve.push_back(*start);
    for (int i = 1; i <= steps; ++i) {
        const double phi = i == steps ? phiU : phiU * i / steps;
        const auto s = i == steps ? std::optional(out.ultimate.step) : curve.at(phi, out.curve.back().epsFace);
        if (!s)
            return fail("the section no longer carries N at a curvature of " + number(phi) + " 1/mm");
        out.curve.push_back(*s);
    }

    // The idealised curve: elastic through first yield to Mn at
    // φy = φ'y Mn/M'y, then plastic at Mp, the area under it the curve's.
    const CurvatureStep& y = out.firstYield.step;
    out.phiY = y.M > 0 ? y.phi * out.nominal.step.M / y.M : kNaN;
    double area = 0;
    for (std::size_t i = 1; i < out.curve.size(); ++i)
        area += (out.curve[i].phi - out.curve[i - 1].phi) * (out.curve[i].M + out.curve[i - 1].M) / 2;
    const double k = y.phi > 0 ? y.M / y.phi : kNaN;
    const double disc = phiU * phiU - 2 * area / k;
    out.Mp = disc >= 0 ? k * (phiU - std::sqrt(disc)) : out.nominal.step.M;
    out.muPhi = phiU / out.phiY;

    if (in.L > 0) {
        // The member by Priestley, Calvi and Kowalsky (2007):
        // strain penetration Lsp = 0.022 fye dbl, the hinge Lp = k Lc + Lsp ≥
        // 2 Lsp with k = 0.2 (fu/fye − 1) ≤ 0.08, Δy = φy (Lc + Lsp)²/3 and
        // Δu = Δy + (φu − φy) Lp Lc for each length Lc bent one way.
        const bool fixed = in.fixity == 1;
        out.Lc = fixed ? in.L / 2 : in.L;
        out.Lsp = 0.022 * m.fy * in.dbar;
        const double kLp = std::min(0.2 * (m.fu / m.fy - 1), 0.08);
        out.Lp = std::max(kLp * out.Lc + out.Lsp, 2 * out.Lsp);
        const double halves = fixed ? 2 : 1;
        out.deltaY = halves * out.phiY * (out.Lc + out.Lsp) * (out.Lc + out.Lsp) / 3;
        out.deltaU = out.deltaY + halves * (phiU - out.phiY) * out.Lp * out.Lc;
        out.muDelta = out.deltaU / out.deltaY;
        out.drift = out.deltaU / in.L;
        // The overstrength moment λmo Mp and the shear it brings Vo = Mo/Lc
        // (AASHTO Guide Specifications for LRFD Seismic Bridge Design, 8.5).
        out.Mo = in.lambdaMo * out.Mp / 1e6;
        out.Vo = out.Mo / (out.Lc / 1000);
        // The section's own strengths, as specified, carry the overstrength shear.
        out.shear = HollowShear(in, N, out.Vo);
        const std::pair<const char*, double> member[] = {
            {"delta_y", out.deltaY}, {"delta_u", out.deltaU}, {"mu_delta", out.muDelta}, {"Vo", out.Vo}};
        for (const auto& [name, v] : member) {
            if (!std::isfinite(v))
                return fail("L is " + number(in.L) + ": the member's " + name + " is not a finite number");
        }
    }
    const std::pair<const char*, double> idealised[] = {{"phi_y", out.phiY}, {"Mp", out.Mp}, {"mu_phi", out.muPhi}};
    for (const auto& [name, v] : idealised) {
        if (!std::isfinite(v))
            return fail(std::string("the hinge's ") + name + " is not a finite number (" + number(v) +
                        "): the section has no yield before its ultimate");
    }
    return out;
}

}  // namespace silinder
