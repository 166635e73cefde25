// SPDX-License-Identifier: MIT
#include "analysis/design_input.h"

#include <cmath>
#include <numbers>

#include "analysis/input_rules.h"
#include "analysis/number_text.h"

namespace silinder {
namespace {

bool whole(double v) { return std::floor(v) == v; }

std::string number(double v) { return ShortestText(v); }

}  // namespace

GivenDesign GivenDesign::with(const GivenDesign& over) const
{
    GivenDesign out = *this;
    for (std::size_t k = 0; k < kDesignFieldCount; ++k) {
        if (!over.given[k])
            continue;
        const DesignField& field = kDesignFields[k];
        switch (field.kind) {
        case DesignField::Kind::number:
            out.values.*field.member = over.values.*field.member;
            break;
        case DesignField::Kind::convention:
            out.values.convention = over.values.convention;
            break;
        case DesignField::Kind::ties:
            out.values.ties = over.values.ties;
            break;
        case DesignField::Kind::stiffness:
            out.values.ei = over.values.ei;
            break;
        case DesignField::Kind::flag:
            out.values.transverse = over.values.transverse;
            break;
        }
    }
    out.given |= over.given;
    return out;
}

bool GivenDesign::forEngine() const
{
    for (std::size_t k = 0; k < kDesignFieldCount; ++k) {
        if (given[k] && !kDesignFields[k].detailing)
            return true;
    }
    return false;
}

std::string DesignFieldText(const DesignInput& in, const DesignField& field)
{
    switch (field.kind) {
    case DesignField::Kind::convention:
        return std::string(in.convention->name);
    case DesignField::Kind::ties:
        return std::string(TiesName(in.ties));
    case DesignField::Kind::stiffness:
        return in.ei == DesignInput::Stiffness::a ? "a" : in.ei == DesignInput::Stiffness::b ? "b" : "c";
    case DesignField::Kind::flag:
        return in.transverse ? "yes" : "no";
    default:
        return ShortestText(in.*field.member);
    }
}

DesignInput DesignInputOf(const Penampang& p, const DesignInput& design)
{
    DesignInput in = design;
    for (std::size_t i = 0; i < kInputCount; ++i)
        in.*kSectionMembers[i] = InputValue(p, i);
    return in;
}

std::optional<std::string> CheckDesignInput(const DesignInput& in)
{
    for (std::size_t i = 0; i < kInputCount; ++i) {
        if (auto error = CheckFinite(kInputs[i].name, in.*kSectionMembers[i]))
            return error;
    }
    for (const DesignField& field : kDesignFields) {
        if (field.member) {
            if (auto error = CheckFinite(field.name, in.*field.member))
                return error;
        }
    }
    if (auto error = CheckRing(in.h, in.t))
        return error;
    if (auto error = CheckStrengths(in.fc, in.fy))
        return error;
    if (!whole(in.nbar) || in.nbar < 1 || in.nbar > kMaxRingBars)
        return "nbar is " + number(in.nbar) + ": the outer ring needs a whole number of bars from 1 to " +
               std::to_string(kMaxRingBars);
    if (in.dbar <= 0)
        return "dbar is " + number(in.dbar) + ": the bar diameter must be greater than 0";
    if (in.d1 > in.h / 2)
        return "d1 is " + number(in.d1) +
               ": the bar centres must lie inside the section (d1 at most h/2 = " + number(in.h / 2) + ")";
    if (!whole(in.nbar2) || in.nbar2 < 0 || in.nbar2 > kMaxRingBars)
        return "nbar2 is " + number(in.nbar2) + ": the inner ring needs a whole number of bars from 0 to " +
               std::to_string(kMaxRingBars);
    if (in.nbar2 > 0) {
        if (in.t >= in.h / 2)
            return "nbar2 is " + number(in.nbar2) + ": an inner ring needs a hole, and t = h/2 = " + number(in.h / 2) +
                   " is a solid section";
        if (in.dbar2 <= 0)
            return "dbar2 is " + number(in.dbar2) + ": the inner ring's bar diameter must be greater than 0";
        if (in.d2 < 0 || InnerRingRadius(in) > in.h / 2)
            return "d2 is " + number(in.d2) +
                   ": the inner ring's centres must lie in the wall (d2 from 0 to t = " + number(in.t) + ")";
    }
    if (in.dtie < 0)
        return "dtie is " + number(in.dtie) + ": the tie diameter must not be negative (0 where it is not given)";
    if (in.coverMin < 0)
        return "cover_min is " + number(in.coverMin) + ": the least cover must not be negative";
    if (in.lu < 0)
        return "lu is " + number(in.lu) + ": the unbraced length must not be negative (0 for a short member)";
    if (!(in.k > 0))
        return "k is " + number(in.k) + ": the effective length factor must be greater than 0";
    if (!(in.betaDns >= 0 && in.betaDns <= 1))
        return "beta_dns is " + number(in.betaDns) + ": the sustained share of the load lies from 0 to 1";
    return CheckMagnitudes(in);
}

std::optional<std::string> CheckMagnitudes(const DesignInput& in)
{
    return CheckForces(in.h, in.fc, in.fy, in.nbar, in.dbar, in.nbar2, in.dbar2);
}

}  // namespace silinder
