// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/design_input.h"
#include "analysis/moment_curvature.h"
#include "analysis/result.h"

namespace silinder::cli {

// The moment–curvature of one section's hinge at its N (kN, as given): CSV
// rows of the curve and its key points, one JSON object, or a text report.
// The error, where there is one, names the input and the rule.
enum class HingeFormat { csv, json, report };
std::string HingeCsvHeader();
// The first check of the hinge that fails, as its text; nothing where all hold.
std::optional<std::string> HingeFailure(const MomentCurvatureResult& r);
void AppendHinge(std::string& out, std::string_view section, std::string_view loadCase, const MomentCurvatureResult& r,
                 HingeFormat format);

// The axial loads a section's hinge is analysed at: each load case's Pu,
// named, or without cases the section's own N.
struct HingeLoad {
    std::string name;  // empty for the section's own N
    double N = 0;      // kN
};
std::vector<HingeLoad> HingeLoads(std::span<const LoadCase> cases, double N);

}  // namespace silinder::cli
