// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "analysis/design_input.h"
#include "analysis/properties.h"
#include "analysis/result.h"

namespace silinder {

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
