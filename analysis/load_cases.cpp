// SPDX-License-Identifier: MIT
#include "analysis/load_cases.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "analysis/design.h"
#include "analysis/number_text.h"

namespace silinder {

namespace {

CaseResult checkCase(DesignSection& section, const DesignInput& in, const LoadCase& lc, Direction direction,
                     bool withRay, double guess)
{
    const Convention& conv = *in.convention;
    CaseResult r;
    r.name = lc.name;
    r.Pu = lc.Pu, r.Mux = lc.Mux, r.Muy = lc.Muy;
    r.Mu = std::hypot(lc.Mux, lc.Muy);
    r.direction = r.Mu > 0 ? std::atan2(lc.Muy, lc.Mux) * 180 / std::numbers::pi : 0;
    for (const double v : {lc.Pu, lc.Mux, lc.Muy, lc.M1.value_or(0)}) {
        if (!std::isfinite(v)) {
            r.error = "the loads must be finite numbers";
            return r;
        }
    }
    if (!std::isfinite(r.Mu)) {
        r.error = "Mu = sqrt(Mux^2 + Muy^2) is beyond the range of numbers";
        return r;
    }
    if (lc.M1 && std::fabs(*lc.M1) > r.Mu) {
        r.error = "M1 = " + FixedText(*lc.M1, 1) + " kN-m is the smaller end moment, but Mu is " + FixedText(r.Mu, 1);
        return r;
    }
    // The bars turned so that the case's compressed face is the top.
    r.rotation = in.rotation - r.direction;
    if (direction == Direction::weakest) {
        DesignInput at = in;
        at.N = lc.Pu;
        const Weakest w = WeakestDirection(at);
        if (!w.ok) {
            r.error = "no weakest direction at Pu = " + FixedText(lc.Pu, 1) + " kN";
            return r;
        }
        r.rotation = w.rotation;
    }
    section.turn(r.rotation);
    const double P0 = section.P0Code() / 1000;
    // Ise only where (EI)eff (b) may need it.
    const bool slender = conv.slenderness && in.lu > 0 && lc.Pu > 0;
    r.slender = MagnifyNonSway(in, lc.Pu, r.Mu, lc.M1, P0, slender ? section.Ise() : 0.0);
    r.Mc = r.slender.checked && !r.slender.neglected ? r.slender.delta * r.slender.M2 : r.Mu;
    const Clauses& clause = conv.clause;
    r.checks = conv.axialChecks(lc.Pu, section.P0Code(), section.Ptension(), in.ties);
    r.phiPnMax = conv.designAxialCap(section.P0Code(), in.ties);
    r.phiPnt = conv.designTension(section.Ptension());
    if (r.slender.checked && !r.slender.neglected)
        r.checks.push_back({"Pu <= 0.75 Pc", lc.Pu, 0.75 * r.slender.Pc, "kN", clause.code, clause.magnifier});
    // The section has a design strength at Pu only within the axial range,
    // and a magnified moment only where the member does not buckle.
    const bool axial = std::all_of(r.checks.begin(), r.checks.end(), [](const Check& c) { return c.ok(); });
    if (r.slender.checked && !r.slender.neglected && !r.slender.buckles)
        r.checks.push_back(
            {"Mc <= 1.4 M2", r.Mc, conv.secondOrderMax * r.slender.M2, "kN-m", clause.code, clause.secondOrder});
    if (axial) {
        const auto p = section.strengthNear(lc.Pu * 1000, guess);
        if (!p) {
            r.error = (conv.factored() ? "no point of the design curve at Pu = " : "no equilibrium at N = ") +
                      FixedText(lc.Pu, 3) + " kN";
            return r;
        }
        r.Mn = p->state.M / 1e6;
        r.depth = p->state.c;
        r.reduction = p->reduction;
        r.phiMn = DesignMoment(*p);
        r.checks.push_back({conv.strengthCheck(), r.Mc, r.phiMn, "kN-m", clause.code, clause.strength});
        if (withRay)
            r.rayRatio = section.rayRatio(lc.Pu * 1000, r.Mc * 1e6, r.phiPnMax * 1000, r.depth);
    }
    // Mc/φMn where the design curve has a point at Pu; otherwise the largest
    // demand over capacity of the checks that failed (beyond the axial
    // range, a member that buckles).
    double ratio = std::isnan(r.phiMn) ? 0 : r.Mc / r.phiMn;
    if (std::isnan(r.phiMn)) {
        for (const Check& c : r.checks) {
            if (!c.ok())
                ratio = std::max(ratio, c.capacity > 0 ? c.demand / c.capacity : kNoValue);
        }
    }
    r.ratio = ratio;
    // A ratio is a number or there is no verdict.
    if (!std::isfinite(r.ratio))
        r.error = "the case's ratio is not a finite number (Mc = " + ShortestText(r.Mc) + " kN-m)";
    return r;
}

}  // namespace

CaseChecker::CaseChecker(const DesignInput& in)
    : in_(in)
    , section_(in, in.rotation)
{
}

CaseChecker::CaseChecker(const DesignInput& in, double rotation)
    : in_(in)
    , section_(in, rotation)
{
}

void CaseChecker::reset(const DesignInput& in, double rotation)
{
    in_ = in;
    section_.rebuild(in, rotation);
}

CaseResult CaseChecker::check(const LoadCase& lc, Direction direction, bool rayRatio, double guess)
{
    return checkCase(section_, in_, lc, direction, rayRatio, guess);
}

std::vector<CaseResult> CheckCases(const DesignInput& in, std::span<const LoadCase> cases, Direction direction,
                                   bool rayRatio)
{
    // A section the engine cannot build (one the window's solver computes as
    // typed, dbar 0 say) checks none of its cases, and each says why.
    if (const auto refused = CheckDesignInput(in))
        return UncheckedCases(cases, *refused);
    std::vector<CaseResult> out;
    out.reserve(cases.size());
    CaseChecker checker(in);
    for (const LoadCase& lc : cases)
        out.push_back(checker.check(lc, direction, rayRatio));
    return out;
}

SectionResult AtGoverningCase(const SectionResult& r)
{
    if (!r.ok || r.governing < 0)
        return r;
    const CaseResult& g = r.cases[static_cast<std::size_t>(r.governing)];
    if (!g.ok())
        return r;
    DesignInput at = r.input;
    at.N = g.Pu;
    at.rotation = g.rotation;
    SectionResult out = Design(at, {.weakest = false});
    if (!out.ok && out.error.empty())
        return r;
    out.cases = r.cases;
    out.governing = r.governing;
    out.casesWeakest = r.casesWeakest;
    out.design = r.design;
    return out;
}

std::vector<CaseResult> UncheckedCases(std::span<const LoadCase> cases, const std::string& why)
{
    std::vector<CaseResult> out;
    out.reserve(cases.size());
    for (const LoadCase& lc : cases) {
        CaseResult& r = out.emplace_back();
        r.name = lc.name;
        r.Pu = lc.Pu, r.Mux = lc.Mux, r.Muy = lc.Muy;
        r.Mu = std::hypot(lc.Mux, lc.Muy);
        r.error = "the section cannot be checked: " + why;
    }
    return out;
}

bool GovernsOver(const CaseResult& a, const CaseResult& b)
{
    // A case that cannot be checked governs before any other, then a case
    // that fails (whatever its ratio: it may fail its limit on δ), then the
    // largest ratio.
    const auto rank = [](const CaseResult& c) {
        const double ratio = std::isnan(c.ratio) ? std::numeric_limits<double>::infinity() : c.ratio;
        return std::pair{!c.ok() ? 2 : c.passes() ? 0 : 1, ratio};
    };
    return rank(a) > rank(b);
}

int GoverningCase(std::span<const CaseResult> cases)
{
    int best = -1;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (best < 0 || GovernsOver(cases[i], cases[static_cast<std::size_t>(best)]))
            best = static_cast<int>(i);
    }
    return best;
}

}  // namespace silinder
