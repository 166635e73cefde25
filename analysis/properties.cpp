// SPDX-License-Identifier: MIT
#include "analysis/properties.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/material.h"

namespace silinder {

double RadiusOfGyration(double h, double t)
{
    const double d = h - 2 * t;
    // Ig/Ag = (π/64)(h⁴ − d⁴) / ((π/4)(h² − d²)) = (h² + d²)/16.
    return std::sqrt(h * h + d * d) / 4;
}

SectionProperties Properties(const DesignInput& in)
{
    SectionProperties p;
    const Convention& conv = *in.convention;
    const double hole = in.h - 2 * in.t;
    p.Ag = std::numbers::pi / 4 * (in.h * in.h - hole * hole);
    p.Ig = std::numbers::pi / 64 * (in.h * in.h * in.h * in.h - hole * hole * hole * hole);
    p.r = RadiusOfGyration(in.h, in.t);
    const bool hollow = in.t < in.h / 2;
    const auto ring = [&](double n, double dbar, double R) {
        RingProperties g;
        g.n = n, g.dbar = dbar, g.R = R;
        g.As = n * std::numbers::pi * dbar * dbar / 4;
        g.clearOuter = in.h / 2 - (R + dbar / 2);
        if (hollow)
            g.clearInner = (R - dbar / 2) - (in.h / 2 - in.t);
        if (n >= 2) {
            g.pitch = 2 * R * std::sin(std::numbers::pi / n);
            g.spacing = g.pitch - dbar;
        }
        return g;
    };
    p.outer = ring(in.nbar, in.dbar, OuterRingRadius(in));
    p.inner = in.nbar2 > 0 ? ring(in.nbar2, in.dbar2, InnerRingRadius(in)) : RingProperties{};
    p.Ast = p.outer.As + p.inner.As;
    p.rho = p.Ast / p.Ag;
    p.beta1 = Beta1(conv.beta1, in.fc);
    p.epsCu = kEpsCu;
    p.Es = kEs;
    p.fy = conv.designFy(in.fy);
    p.epsTy = p.fy / kEs;
    p.fyP0 = conv.fyInP0(in.fy);
    p.Ec = ConcreteModulus(in.fc);
    return p;
}

}  // namespace silinder
