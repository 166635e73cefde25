// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "analysis/design_input.h"
#include "analysis/result.h"

namespace silinder {

// The radius of gyration of the ring of outer diameter h and wall t, mm:
// √(Ig/Ag), which for a solid circle is the quarter of h that ACI 318-19
// 6.2.5.2 allows.
double RadiusOfGyration(double h, double t);

// δ = Cm / (1 − Pu/(0.75·Pc)), at least 1; infinite where Pu ≥ 0.75·Pc,
// where the member buckles. Any consistent units.
double Magnifier(double Cm, double Pu, double Pc);

// The magnification for a case with factored load Pu and larger end moment
// Mu; M1, the smaller end moment, is negative in single curvature as the
// code counts it (none given: equal moments in single curvature, the least
// favourable). P0 is the section's pure compression and Ise its bars' second
// moment about the bending axis, for (EI)eff (c) and (b).
Slenderness MagnifyNonSway(const DesignInput& in, double Pu, double Mu, std::optional<double> M1, double P0,
                           double Ise);

}  // namespace silinder
