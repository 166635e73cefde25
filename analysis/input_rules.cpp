// SPDX-License-Identifier: MIT
#include "analysis/input_rules.h"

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

}  // namespace silinder
