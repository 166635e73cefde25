// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "analysis/result.h"

namespace silinder::cli {

// A readable report of one section for a hand check: the inputs, the
// convention, the results, the weakest direction and the warnings, then the
// bars: the window's layers with its trials, or the engine's bars by depth.
void AppendReport(std::string& out, std::string_view title, const SectionResult& r);

}  // namespace silinder::cli
