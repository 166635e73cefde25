// SPDX-License-Identifier: MIT
#pragma once

#include "analysis/design_input.h"
#include "analysis/penampang.h"
#include "analysis/result.h"

namespace silinder::cli {

// The choice of analysis. A section that gives no design input and lies
// within the window's limits keeps the window's solver and its bits, with the
// detailing warnings and, when `weakest`, the weakest direction beside them;
// every other section goes to the design engine. `p` holds the seven inputs
// and receives the window's results.
SectionResult ComputeSection(Penampang& p, const GivenDesign& design, bool weakest);

}  // namespace silinder::cli
