// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// The input rules that the window's solver and the design engine share,
// worded once. Each gives the message that names the input and the rule, or
// nothing when the rule holds. They stand in every solve, so the tests are
// inline and only the messages are built out of line.
namespace silinder {

// The messages of the rules below.
std::string NotFiniteMessage(std::string_view name, double value);
std::string RingMessage(double h, double t);
std::string StrengthMessage(double fc, double fy);

// Every input must be a finite number.
inline std::optional<std::string> CheckFinite(std::string_view name, double value)
{
    if (std::isfinite(value))
        return std::nullopt;
    return NotFiniteMessage(name, value);
}

// The ring: h > 0, t > 0 and t ≤ h/2, in that order.
inline std::optional<std::string> CheckRing(double h, double t)
{
    if (!(h <= 0) && !(t <= 0) && !(t > h / 2))
        return std::nullopt;
    return RingMessage(h, t);
}

// The strengths: fc ≥ 0, then fy ≥ 0.
inline std::optional<std::string> CheckStrengths(double fc, double fy)
{
    if (!(fc < 0) && !(fy < 0))
        return std::nullopt;
    return StrengthMessage(fc, fy);
}

// Every force and moment of the section must be a finite double: each
// product is tried, and the input it grows from is named. A ring without
// bars has nbar2 = 0.
std::optional<std::string> CheckForces(double h, double fc, double fy, double nbar, double dbar, double nbar2,
                                       double dbar2);

}  // namespace silinder
