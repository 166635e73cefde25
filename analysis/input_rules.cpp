// SPDX-License-Identifier: MIT
#include "analysis/input_rules.h"

#include <numbers>

#include "analysis/material.h"
#include "analysis/number_text.h"

namespace silinder {

std::string NotFiniteMessage(std::string_view name, double value)
{
    return std::string(name) + " is " + ShortestText(value) + ": every input must be a finite number";
}

std::string RingMessage(double h, double t)
{
    if (h <= 0)
        return "h is " + ShortestText(h) + ": the outer diameter must be greater than 0";
    if (t <= 0)
        return "t is " + ShortestText(t) + ": the wall thickness must be greater than 0";
    return "t is " + ShortestText(t) + ": the wall thickness must not exceed h/2 = " + ShortestText(h / 2);
}

std::string StrengthMessage(double fc, double fy)
{
    if (fc < 0)
        return "fc is " + ShortestText(fc) + ": the concrete strength must not be negative";
    return "fy is " + ShortestText(fy) + ": the steel yield strength must not be negative";
}

namespace {
constexpr double kPiPer4 = std::numbers::pi / 4;
}  // namespace

std::optional<std::string> CheckForces(double h, double fc, double fy, double nbar, double dbar, double nbar2,
                                       double dbar2)
{
    // Every force and moment of the section must be a finite double: each
    // product is tried, and the input it grows from named.
    const auto beyond = [](const char* name, double v, const char* what) {
        return std::string(name) + " is " + ShortestText(v) + ": " + what + " is beyond the range of numbers";
    };
    const double As1 = nbar * kPiPer4 * dbar * dbar, As2 = nbar2 * kPiPer4 * dbar2 * dbar2;
    if (!std::isfinite(As1))
        return beyond("dbar", dbar, "the outer ring's steel area");
    if (nbar2 > 0 && !std::isfinite(As2))
        return beyond("dbar2", dbar2, "the inner ring's steel area");
    const double Ast = As1 + As2;
    if (!std::isfinite(Ast))
        return beyond("dbar", dbar, "the steel area of both rings");
    const double Ag = kPiPer4 * h * h;
    if (!std::isfinite(Ag))
        return beyond("h", h, "the concrete area");
    const double concrete = kBlockIntensity * fc * Ag, steel = fy * Ast;
    if (!std::isfinite(concrete))
        return beyond("fc", fc, "the concrete's force");
    if (!std::isfinite(steel))
        return beyond("fy", fy, "the steel's force");
    if (!std::isfinite((concrete + steel) * h))
        return beyond("h", h, "the section's moment");
    return std::nullopt;
}

}  // namespace silinder
