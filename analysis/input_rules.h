// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The input rules that the window's solver and the design engine share,
// worded once. Each gives the message that names the input and the rule, or
// nothing when the rule holds.
namespace silinder {

// Shortest text that reads back as v; the analysis has no locale.
std::string ShortestText(double v);

// Every input must be a finite number.
std::optional<std::string> CheckFinite(std::string_view name, double value);

// The ring: h > 0, t > 0 and t ≤ h/2, in that order.
std::optional<std::string> CheckRing(double h, double t);

// The strengths: fc ≥ 0, then fy ≥ 0.
std::optional<std::string> CheckStrengths(double fc, double fy);

}  // namespace silinder
