// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "analysis/moment_curvature.h"

namespace silinder {

// The hinge's key points by their names: 0 first_yield, 1 nominal, 2 ultimate.
std::pair<std::string_view, const CurvaturePoint*> HingeKeyPoint(const MomentCurvatureResult& r, int k);

// The moment–curvature of a section's hinge as a text report, as
// silinder-cli --mphi and the workspace give it: the materials, the
// confinement, the key points, the idealised curve, the member and its shear.
std::string HingeReport(std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r);

}  // namespace silinder
