// SPDX-License-Identifier: MIT
#include "analysis/fibre_section.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/rising_root.h"

namespace silinder {
namespace {

// The area of a circle of radius R above the chord at height z from its
// centre, and that area's first moment about the centre.
double areaAbove(double R, double z)
{
    if (z >= R)
        return 0;
    if (z <= -R)
        return std::numbers::pi * R * R;
    return R * R * std::acos(z / R) - z * std::sqrt(R * R - z * z);
}

double momentAbove(double R, double z)
{
    if (std::fabs(z) >= R)
        return 0;
    const double w = R * R - z * z;
    return 2.0 / 3.0 * w * std::sqrt(w);
}

}  // namespace

SectionFibres::SectionFibres(const DesignSection& section, const std::vector<ConcreteRegion>& regions,
                             const HardeningSteel& steel, int strips)
    : section_(&section)
    , regions_(regions)
    , steel_(steel)
    , h_(section.input().h)
{
    const double r = h_ / 2;
    for (std::size_t k = 0; k < regions_.size(); ++k) {
        const ConcreteRegion& g = regions_[k];
        // Strips only where the region is: from its top to its bottom.
        const double top = r - g.outer, bottom = r + g.outer;
        const double dy = (bottom - top) / strips;
        for (int i = 0; i < strips; ++i) {
            const double z1 = r - (top + i * dy), z2 = r - (top + (i + 1) * dy);
            const double area =
                (areaAbove(g.outer, z2) - areaAbove(g.outer, z1)) - (areaAbove(g.inner, z2) - areaAbove(g.inner, z1));
            const double moment = (momentAbove(g.outer, z2) - momentAbove(g.outer, z1)) -
                                  (momentAbove(g.inner, z2) - momentAbove(g.inner, z1));
            if (area > 0)
                fibres_.push_back({r - moment / area, area, static_cast<int>(k)});
        }
    }
    for (const Bar& b : section.bars()) {
        int region = -1;
        for (std::size_t k = 0; k < regions_.size(); ++k) {
            if (b.ringRadius <= regions_[k].outer && b.ringRadius >= regions_[k].inner)
                region = static_cast<int>(k);
        }
        bars_.push_back({b.depth, b.area, region, b.ring == 3});
    }
}

SectionFibres::Forces SectionFibres::at(const StrainPlane& plane) const
{
    Forces f;
    const double r = h_ / 2;
    for (const Fibre& g : fibres_) {
        const double F = g.area * regions_[static_cast<std::size_t>(g.region)].law.stress(plane.at(g.depth));
        f.P += F;
        f.M += F * (r - g.depth);
        f.largest = std::max(f.largest, std::fabs(F));
    }
    for (const BarFibre& b : bars_) {
        const double eps = plane.at(b.depth);
        double F = b.tendon ? -b.area * section_->tendonStress(eps) : b.area * steel_.stress(eps);
        if (b.region >= 0)
            F -= b.area * regions_[static_cast<std::size_t>(b.region)].law.stress(eps);
        f.P += F;
        f.M += F * (r - b.depth);
        f.largest = std::max(f.largest, std::fabs(F));
    }
    return f;
}

std::optional<StrainPlane> SectionFibres::balance(double P, double curvature, double guess) const
{
    // The axial force rises with the face strain at a given curvature: the
    // bracket grows from the guess until it holds P, then closes on it. A plane is
    // taken where it balances P to 1e-10 of its own largest force.
    double largest = 0;  // of the plane last evaluated
    const auto force = [&](double face) {
        const Forces f = at({face, curvature});
        largest = f.largest;
        return f.P - P;
    };
    const auto balanced = [&](double f) { return std::fabs(f) <= 1e-10 * std::max(largest, 1.0); };
    // The steps grow slowly: past the strain where the extreme fibres
    // crush, the force falls again, and the root may lie in a narrow window
    // before it. A force that falls as the strain rises toward P has passed
    // its peak short of P: no plane of this curvature carries P there, and a
    // root found far beyond would be of crushed concrete, not the section's.
    double step = 1e-5 + 0.01 * std::fabs(guess);
    double lo = guess, hi = guess;
    double fLo = force(lo), fHi = fLo;
    if (balanced(fLo))
        return StrainPlane{lo, curvature};
    for (int i = 0; fLo > 0 && i < 80; ++i, step *= 1.5) {
        hi = lo, fHi = fLo;
        lo -= step;
        fLo = force(lo);
        if (balanced(fLo))
            return StrainPlane{lo, curvature};
    }
    for (int i = 0; fHi < 0 && i < 80; ++i, step *= 1.5) {
        lo = hi, fLo = fHi;
        hi += step;
        fHi = force(hi);
        if (balanced(fHi))
            return StrainPlane{hi, curvature};
        if (fHi < fLo)
            return std::nullopt;
    }
    if (!(fLo <= 0 && fHi >= 0))
        return std::nullopt;
    // No slope is known: risingRoot takes false-position steps.
    double last = lo;
    const auto eval = [&](double face, double& slope) {
        slope = std::numeric_limits<double>::quiet_NaN();
        last = face;
        return force(face);
    };
    if (risingRoot(lo, fLo, hi, fHi, -1, eval, balanced))
        return StrainPlane{last, curvature};
    // Adjacent strains: the nearer of the two, where it balances P to a
    // millionth of its own largest force; forces whose rounding is coarser
    // than that (an immense ring) balance at no plane.
    const StrainPlane near{std::fabs(force(lo)) <= std::fabs(force(hi)) ? lo : hi, curvature};
    const Forces f = at(near);
    if (std::fabs(f.P - P) <= 1e-6 * std::max(f.largest, 1.0))
        return near;
    return std::nullopt;
}

}  // namespace silinder
