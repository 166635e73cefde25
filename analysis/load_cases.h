// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/design_input.h"
#include "analysis/result.h"
#include "analysis/slenderness.h"

namespace silinder {

// Against which direction of the bar patterns a case is checked: the one its
// moment bends in, the bars lying as the section's rotation says, or the
// weakest of all, where the bars' orientation is not known.
enum class Direction { given, weakest };

// Every case of a section, in the direction each bends in or against the
// weakest; the input's N plays no part.
std::vector<CaseResult> CheckCases(const DesignInput& in, std::span<const LoadCase> cases, Direction direction);

// The case that governs: the largest ratio, a case that cannot be checked
// first of all; -1 for none.
int GoverningCase(std::span<const CaseResult> cases);

}  // namespace silinder
