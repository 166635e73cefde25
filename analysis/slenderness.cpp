// SPDX-License-Identifier: MIT
#include "analysis/slenderness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/material.h"

namespace silinder {

double Magnifier(double Cm, double Pu, double Pc)
{
    if (!(Pu < 0.75 * Pc))
        return std::numeric_limits<double>::infinity();
    return std::max(Cm / (1 - Pu / (0.75 * Pc)), 1.0);
}

Slenderness MagnifyNonSway(const DesignInput& in, double Pu, double Mu, std::optional<double> M1, double P0, double Ise)
{
    Slenderness s;
    const Convention& conv = *in.convention;
    if (!conv.slenderness || !(in.lu > 0) || !(Pu > 0))
        return s;
    s.checked = true;
    const double M2 = std::fabs(Mu);
    // M1/M2, negative in single curvature; without M1, equal end moments bending one way.
    const double ratio = M1 && M2 > 0 ? std::clamp(*M1 / M2, -1.0, 1.0) : -1.0;
    s.r = RadiusOfGyration(in.h, in.t);
    s.kluR = in.k * in.lu / s.r;
    s.limit = std::min(conv.slenderLimit + conv.slenderSlope * ratio, conv.slenderMax);
    s.M2min = Pu * (conv.m2Base + conv.m2Depth * in.h) / 1000;
    s.M2 = std::max(M2, s.M2min);
    s.neglected = s.kluR <= s.limit;
    if (s.neglected)
        return s;

    const SectionProperties props = Properties(in);
    s.Ec = props.Ec;
    s.Ig = props.Ig;
    s.Ise = Ise;
    const double creep = 1 + in.betaDns;
    switch (in.ei) {
    case DesignInput::Stiffness::a:
        s.EIeff = 0.4 * s.Ec * s.Ig / creep;
        break;
    case DesignInput::Stiffness::b:
        s.EIeff = (0.2 * s.Ec * s.Ig + kEs * Ise) / creep;
        break;
    case DesignInput::Stiffness::c: {
        // Table 6.6.3.1.1(b) for columns: I = (0.80 + 25·Ast/Ag)(1 − Mu/(Pu·h) − 0.5·Pu/Po)·Ig,
        // between 0.35·Ig and 0.875·Ig.
        const double I = (0.80 + 25 * props.rho) * (1 - s.M2 * 1000 / (Pu * in.h) - 0.5 * Pu / P0) * s.Ig;
        s.EIeff = s.Ec * std::clamp(I, 0.35 * s.Ig, 0.875 * s.Ig) / creep;
        break;
    }
    }
    const double kl = in.k * in.lu;
    s.Pc = std::numbers::pi * std::numbers::pi * s.EIeff / (kl * kl) / 1000;
    // Cm is 1 with loads between the supports, and where M2,min governs.
    s.Cm = in.transverse || M2 < s.M2min ? 1.0 : 0.6 - 0.4 * ratio;
    s.delta = Magnifier(s.Cm, Pu, s.Pc);
    s.buckles = std::isinf(s.delta);
    return s;
}

}  // namespace silinder
