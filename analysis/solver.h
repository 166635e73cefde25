// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "analysis/material.h"
#include "analysis/narrowing.h"
#include "analysis/penampang.h"

namespace silinder {

inline constexpr const char* kUnderReinforced = "** Under - Reinforced Section **";
inline constexpr const char* kOverReinforced = "** Over - Reinforced Section **";

// Strain of steel at the depth di for the neutral axis at c, tension positive.
// Its magnitude is the strain the steel law is evaluated at.
constexpr double Strain(double di, double c)
{
    if (di > c)
        return (kEpsCu * (di - c)) / c;
    return -((kEpsCu * (c - di)) / c);
}

// The inputs the analysis has no answer for, with a message that names the
// input and the rule; nothing when the section can be computed.
std::optional<std::string> CheckInputs(const Penampang& p);

struct Solution {
    enum class Status { ok, rejected, no_equilibrium };
    Status status = Status::rejected;
    double c = 0;       // neutral-axis depth of the final trial, mm
    int trials = 0;     // bisection trials computed
    std::string error;  // why there is no result, empty when ok

    bool ok() const { return status == Status::ok; }
};

// How HitungMn runs its bisection. Both take the same trials to the same bits;
// `narrowed` first narrows the root down and then computes only the trials
// whose outcome is not already known, `plain` computes every trial.
enum class Search { narrowed, plain };

// Finds the neutral axis by bisection until the axial forces balance and
// leaves the layer forces, Cc, y0, Mn (kN-m) and kondisi in p. Rejected
// inputs are checked first and leave the results of p as they were.
Solution HitungMn(Penampang& p, Search search = Search::narrowed);

}  // namespace silinder
