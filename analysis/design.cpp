// SPDX-License-Identifier: MIT
#include "analysis/design.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

#include "analysis/blok_desak.h"
#include "analysis/input_rules.h"
#include "analysis/material.h"
#include "analysis/number_text.h"
#include "analysis/solver.h"

namespace silinder {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// v in its shortest text, or with a fixed number of decimals.
std::string number(double v, int decimals = -1) { return decimals < 0 ? ShortestText(v) : FixedText(v, decimals); }

// The share of a bar's area that lies above the depth a, for a bar of radius
// r centred at depth d: the concrete it displaces in a block of depth a.
double shareAbove(double a, double d, double r)
{
    if (a >= d + r)
        return 1;
    if (a <= d - r || r <= 0)
        return 0;
    const double u = (a - d) / r;  // −1 … 1
    return (std::numbers::pi - std::acos(u) + u * std::sqrt(1 - u * u)) / std::numbers::pi;
}

}  // namespace

std::vector<Bar> PlaceBars(const DesignInput& in, double rotation)
{
    std::vector<Bar> bars;
    const auto ring = [&](double count, double dbar, double R, int id) {
        const int n = static_cast<int>(count);
        if (n <= 0)
            return;
        // The window's layout: an even ring has no bar on the vertical diameter,
        // an odd one a single bar at the top.
        const double delta = 360.0 / n;
        const double first = n % 2 == 0 ? delta / 2 : 0;
        const double area = std::numbers::pi * dbar * dbar / 4;
        for (int k = 0; k < n; ++k) {
            const double angle = first + delta * k + rotation;
            bars.push_back({angle, in.h / 2 - R * std::cos(angle * std::numbers::pi / 180), area, dbar / 2, id, R});
        }
    };
    ring(in.nbar, in.dbar, OuterRingRadius(in), 1);
    ring(in.nbar2, in.dbar2, InnerRingRadius(in), 2);
    return bars;
}

DesignSection::DesignSection(const DesignInput& in, double rotation)
    : in_(in)
    , bars_(PlaceBars(in, rotation))
    , beta1_(Beta1(in.convention->beta1, in.fc))
{
    for (const Bar& b : bars_) {
        Ast_ += b.area;
        dt_ = std::max(dt_, b.depth);
        Mt_ += -in.fy * b.area * (in.h / 2 - b.depth);
    }
    P0_ = at(kInf).P;
    Pt_ = -in.fy * Ast_;
}

SectionState DesignSection::at(double c) const
{
    SectionState s;
    s.c = c;
    if (!(c > 0)) {
        // Every bar yields in tension and no concrete is compressed.
        s.P = Pt_;
        s.M = Mt_;
        s.epsT = kInf;
        return s;
    }
    const bool uniform = std::isinf(c);
    const double h = in_.h;
    s.a = uniform ? h : std::min(beta1_ * c, h);
    if (s.a > 0)
        HitungBlokDesak(s.a, h, in_.t, in_.fc, s.Cc, s.yc);
    const Convention::Displaced displaced = in_.convention->displaced;
    const double block = displaced == Convention::Displaced::kept ? 0 : kBlockIntensity * in_.fc;
    double P = s.Cc;
    double M = s.Cc * (h / 2 - s.yc);
    for (const Bar& b : bars_) {
        const double eps = uniform ? kEpsCu : kEpsCu * (c - b.depth) / c;  // compression positive
        const double fs = std::clamp(kEs * eps, -in_.fy, in_.fy);
        double F = b.area * fs;
        if (block > 0 && s.a > b.depth - b.radius) {
            const double share = displaced == Convention::Displaced::wholeBar ? (s.a >= b.depth ? 1.0 : 0.0)
                                                                              : shareAbove(s.a, b.depth, b.radius);
            F -= block * b.area * share;
        }
        P += F;
        M += F * (h / 2 - b.depth);
    }
    s.P = P;
    s.M = M;
    s.epsT = uniform ? -kEpsCu : kEpsCu * (dt_ - c) / c;
    return s;
}

double DesignSection::depthForStrain(double epsT) const { return kEpsCu * dt_ / (kEpsCu + epsT); }

std::optional<SectionState> DesignSection::solve(double P, std::string* error) const
{
    const double range = P0_ - Pt_;
    const double tol = 1e-11 * std::max(range, 1e-300);
    if (!(P <= P0_ + tol && P >= Pt_ - tol)) {
        if (error) {
            *error = "N = " + number(P / 1000, 3) + " kN is outside the axial range of the section: from " +
                     number(Pt_ / 1000, 3) + " kN (pure tension) to " + number(P0_ / 1000, 3) +
                     " kN (pure compression)";
        }
        return std::nullopt;
    }
    if (P >= P0_ - tol)
        return at(kInf);
    if (P <= Pt_ + tol)
        return at(0);

    // c = h·u/(1 − u) maps u in (0, 1) onto every depth from 0 to infinity;
    // P rises with u. False position with the Illinois weighting, falling
    // back to halving, on the bracket that always holds the root.
    double lo = 0, hi = 1, fLo = Pt_ - P, fHi = P0_ - P;
    int side = 0;
    SectionState best = at(in_.h);
    double bestF = std::fabs(best.P - P);
    for (int i = 0; i < 400 && bestF > tol; ++i) {
        double u = (lo * fHi - hi * fLo) / (fHi - fLo);
        if (!(u > lo && u < hi) || i % 8 == 7)
            u = (lo + hi) / 2;
        if (u <= lo || u >= hi)
            break;  // adjacent brackets
        const SectionState s = at(in_.h * u / (1 - u));
        const double f = s.P - P;
        if (std::fabs(f) < bestF)
            best = s, bestF = std::fabs(f);
        if (f < 0) {
            lo = u, fLo = f;
            if (side == -1)
                fHi /= 2;
            side = -1;
        } else {
            hi = u, fHi = f;
            if (side == 1)
                fLo /= 2;
            side = 1;
        }
    }
    if (bestF > 1e-8 * std::max(range, 1e-300)) {
        if (error)
            *error = "no equilibrium found for N = " + number(P / 1000, 3) + " kN (residual " + number(bestF) + " N)";
        return std::nullopt;
    }
    return best;
}

namespace {

// One message from its pieces, in one allocation.
template <typename... Parts>
std::string words(const Parts&... parts)
{
    std::string out;
    out.reserve(96);
    (out.append(parts), ...);
    return out;
}

}  // namespace

std::vector<Warning> DetailingWarnings(const DesignInput& in)
{
    std::vector<Warning> out;
    out.reserve(4);  // a section seldom has more, and most have one or two
    const double outerFace = in.h / 2, innerFace = in.h / 2 - in.t;
    const bool hole = in.t < in.h / 2;
    struct Ring {
        const char* name;
        double n, dbar, R;
    };
    const Ring rings[] = {{"outer ring", in.nbar, in.dbar, OuterRingRadius(in)},
                          {"inner ring", in.nbar2, in.dbar2, InnerRingRadius(in)}};
    const int count = in.nbar2 > 0 ? 2 : 1;
    double Ast = 0;
    for (int k = 0; k < count; ++k) {
        const Ring& r = rings[k];
        Ast += r.n * std::numbers::pi * r.dbar * r.dbar / 4;
        const double toOuter = outerFace - (r.R + r.dbar / 2);
        const double toInner = hole ? (r.R - r.dbar / 2) - innerFace : kInf;
        if (toOuter < 0)
            out.push_back({"placement", words("bars of the ", r.name, " reach ", number(-toOuter, 1),
                                              " mm outside the outer face")});
        else if (toOuter < 40)
            out.push_back({"cover", words("clear cover of the ", r.name, " to the outer face is ", number(toOuter, 1),
                                          " mm, under 40 mm")});
        if (toInner < 0)
            out.push_back(
                {"placement", words("bars of the ", r.name, " reach ", number(-toInner, 1), " mm into the hole")});
        else if (toInner < 40)
            out.push_back({"cover", words("clear cover of the ", r.name, " to the inner face is ", number(toInner, 1),
                                          " mm, under 40 mm")});
        if (r.n >= 2) {
            const double pitch = 2 * r.R * std::sin(std::numbers::pi / r.n);
            const double clear = pitch - r.dbar;
            const double needed = std::max(1.5 * r.dbar, 40.0);
            if (clear < 0)
                out.push_back({"spacing", words("bars of the ", r.name, " overlap: centres ", number(pitch, 1),
                                                " mm apart, dbar ", number(r.dbar, 1), " mm")});
            else if (clear < needed)
                out.push_back({"spacing", words("clear spacing of the ", r.name, " is ", number(clear, 1),
                                                " mm, under max(1.5 dbar, 40 mm) = ", number(needed, 1), " mm")});
        }
    }
    if (count == 2) {
        const double gap = rings[0].R - rings[1].R - (rings[0].dbar + rings[1].dbar) / 2;
        if (gap < 0)
            out.push_back({"spacing", words("the outer and inner rings overlap by ", number(-gap, 1), " mm")});
    }
    const double Ag = std::numbers::pi * (in.h * in.h - (in.h - 2 * in.t) * (in.h - 2 * in.t)) / 4;
    const double rho = Ast / Ag;
    if (rho < 0.01)
        out.push_back({"ratio", words("reinforcement ratio Ast/Ag is ", number(100 * rho, 2),
                                      " %, under the column minimum of 1 %")});
    else if (rho > 0.08)
        out.push_back({"ratio", words("reinforcement ratio Ast/Ag is ", number(100 * rho, 2),
                                      " %, over the column maximum of 8 %")});
    return out;
}

double PatternPeriod(const DesignInput& in)
{
    const int n1 = static_cast<int>(in.nbar), n2 = static_cast<int>(in.nbar2);
    return 360.0 / (n2 > 0 ? std::gcd(n1, n2) : n1);
}

Weakest WeakestDirection(const DesignInput& in)
{
    Weakest w;
    const double P = in.N * 1000;
    const auto Mn = [&](double rotation) {
        ++w.solves;
        const auto s = DesignSection(in, rotation).solve(P);
        return s ? s->M / 1e6 : kNaN;
    };
    // The patterns are symmetric about the bending plane and repeat every
    // period, so half a period holds every direction.
    const double half = PatternPeriod(in) / 2;
    constexpr int kSamples = 8;
    double bestR = 0, bestM = kInf;
    int bestK = 0;
    for (int k = 0; k <= kSamples; ++k) {
        const double r = half * k / kSamples;
        const double m = Mn(r);
        if (!std::isfinite(m))
            return w;
        if (m < bestM)
            bestM = m, bestR = r, bestK = k;
    }
    // Golden-section search between the best sample's neighbours.
    constexpr double kGolden = 0.6180339887498949;
    double lo = half * std::max(bestK - 1, 0) / kSamples;
    double hi = half * std::min(bestK + 1, kSamples) / kSamples;
    double x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    double m1 = Mn(x1), m2 = Mn(x2);
    while (w.solves < 36 && hi - lo > 1e-9 * half) {
        if (m1 < m2) {
            hi = x2, x2 = x1, m2 = m1;
            x1 = hi - kGolden * (hi - lo);
            m1 = Mn(x1);
        } else {
            lo = x1, x1 = x2, m1 = m2;
            x2 = lo + kGolden * (hi - lo);
            m2 = Mn(x2);
        }
    }
    for (const auto& [r, m] : {std::pair{x1, m1}, std::pair{x2, m2}}) {
        if (m < bestM)
            bestM = m, bestR = r;
    }
    w.Mn = bestM;
    w.rotation = bestR;  // from the window's layout, within half a period
    w.ok = true;
    return w;
}

namespace {

std::vector<BarGroup> groupByDepth(const DesignSection& section, const SectionState& s, double fy, double h)
{
    std::vector<Bar> bars = section.bars();
    std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.depth < b.depth; });
    std::vector<BarGroup> groups;
    for (const Bar& b : bars) {
        if (groups.empty() || std::fabs(b.depth - groups.back().depth) > 1e-9 * h) {
            BarGroup g;
            g.depth = b.depth;
            if (std::isinf(s.c))
                g.strain = -kEpsCu;
            else if (s.c > 0)
                g.strain = kEpsCu * (b.depth - s.c) / s.c;
            else
                g.strain = kInf;
            g.stress = std::clamp(kEs * g.strain, -fy, fy);
            groups.push_back(g);
        }
        BarGroup& g = groups.back();
        ++g.bars;
        g.area += b.area;
        g.force = g.stress * g.area;
    }
    return groups;
}

}  // namespace

SectionResult Design(const DesignInput& in, const DesignOptions& options)
{
    SectionResult r;
    r.input = in;
    if (auto error = CheckDesignInput(in)) {
        r.error = std::move(*error);
        return r;
    }
    const DesignSection section(in, in.rotation);
    r.P0 = section.P0() / 1000;
    r.Ptension = section.Ptension() / 1000;
    const auto state = section.solve(in.N * 1000, &r.error);
    if (!state)
        return r;
    r.state = *state;
    r.Mn = state->M / 1e6;
    const double epsTy = section.epsTy();
    r.kondisi = std::fabs(state->epsT) >= epsTy ? kUnderReinforced : kOverReinforced;
    const Convention& conv = *in.convention;
    r.reduction = ReductionFor(conv, in.ties, state->epsT, epsTy);
    if (conv.hasPhi) {
        const double cap = AxialCapFactor(conv, in.ties);
        r.PnMax = cap * r.P0;
        r.phiPnMax = cap * PhiCompression(conv, in.ties) * r.P0;
        r.phiMn = r.reduction.phi * r.Mn;
        r.phiPn = std::min(r.reduction.phi * in.N, r.phiPnMax);
    }
    if (options.weakest) {
        const Weakest w = WeakestDirection(in);
        if (w.ok) {
            r.MnMin = w.Mn;
            r.rotationMin = w.rotation;
        }
        r.weakestSolves = w.solves;
    }
    r.groups = groupByDepth(section, *state, in.fy, in.h);
    r.warnings = DetailingWarnings(in);
    r.ok = true;
    return r;
}

namespace {

DiagramPoint pointOf(const DesignInput& in, const DesignSection& section, const SectionState& s, std::string name)
{
    DiagramPoint p;
    p.name = std::move(name);
    p.c = s.c;
    p.epsT = s.epsT;
    p.Pn = s.P / 1000;
    p.Mn = s.M / 1e6;
    const Convention& conv = *in.convention;
    if (!conv.hasPhi) {
        p.phi = p.phiPn = p.phiMn = kNaN;
        return p;
    }
    const double phiC = PhiCompression(conv, in.ties);
    const double cap = AxialCapFactor(conv, in.ties);
    p.phi = ReductionFor(conv, in.ties, s.epsT, section.epsTy()).phi;
    p.phiPn = p.phi * p.Pn;
    if (p.Pn > 0)
        p.phiPn = std::min(p.phiPn, cap * phiC * section.P0() / 1000);
    p.phiMn = p.phi * p.Mn;
    return p;
}

}  // namespace

Diagram InteractionDiagram(const DesignInput& in, int points)
{
    Diagram d;
    if (CheckDesignInput(in))
        return d;
    const DesignSection section(in, in.rotation);
    const double h = in.h;
    const auto depthAt = [h](double u) { return u >= 1 ? kInf : u <= 0 ? 0 : h * u / (1 - u); };

    // A fine sweep of u from pure compression to pure tension, then points
    // spaced evenly along the curve's length in P and M scaled to their ranges.
    constexpr int kSweep = 240;
    std::vector<double> us(kSweep + 1), length(kSweep + 1, 0);
    std::vector<SectionState> sweep(kSweep + 1);
    for (int j = 0; j <= kSweep; ++j) {
        us[j] = 1 - static_cast<double>(j) / kSweep;
        sweep[j] = section.at(depthAt(us[j]));
    }
    double mMax = 0;
    for (const SectionState& s : sweep)
        mMax = std::max(mMax, std::fabs(s.M));
    const double pScale = std::max(section.P0() - section.Ptension(), 1e-300);
    const double mScale = std::max(mMax, 1e-300);
    for (int j = 1; j <= kSweep; ++j) {
        const double dp = (sweep[j].P - sweep[j - 1].P) / pScale, dm = (sweep[j].M - sweep[j - 1].M) / mScale;
        length[j] = length[j - 1] + std::hypot(dp, dm);
    }
    points = std::max(points, 2);
    int j = 1;
    for (int k = 0; k < points; ++k) {
        const double target = length[kSweep] * k / (points - 1);
        while (j < kSweep && length[j] < target)
            ++j;
        double u;
        if (k == 0)
            u = 1;
        else if (k == points - 1)
            u = 0;
        else {
            const double span = length[j] - length[j - 1];
            const double f = span > 0 ? (target - length[j - 1]) / span : 0;
            u = us[j - 1] + f * (us[j] - us[j - 1]);
        }
        d.curve.push_back(pointOf(in, section, section.at(depthAt(u)), {}));
    }

    const Convention& conv = *in.convention;
    const double epsTy = section.epsTy();
    d.named.push_back(pointOf(in, section, section.at(kInf), "P0"));
    if (conv.hasPhi) {
        if (const auto s = section.solve(AxialCapFactor(conv, in.ties) * section.P0()))
            d.named.push_back(pointOf(in, section, *s, "Pn,max"));
    }
    d.named.push_back(pointOf(in, section, section.at(section.depthT()), "fs=0"));
    d.named.push_back(pointOf(in, section, section.at(section.depthForStrain(0.5 * epsTy)), "fs=-0.5fy"));
    d.named.push_back(pointOf(in, section, section.at(section.depthForStrain(epsTy)), "balanced"));
    if (conv.hasPhi) {
        const double limit = conv.tcYieldFactor * epsTy + conv.tcStrain;
        d.named.push_back(pointOf(in, section, section.at(section.depthForStrain(limit)), "tension-controlled"));
    }
    if (const auto s = section.solve(0))
        d.named.push_back(pointOf(in, section, *s, "pure bending"));
    // Uniform tension: the strain is unbounded, so φ is that of tension control.
    d.named.push_back(pointOf(in, section, section.at(0), "pure tension"));
    return d;
}

}  // namespace silinder
