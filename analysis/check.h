// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace silinder {

// A check of the code, demand ≤ capacity, with both numbers.
struct Check {
    std::string_view what;  // "Pu <= phiPn,max": the demand's name, then the capacity's
    double demand = 0;
    double capacity = 0;
    std::string_view unit;
    std::string_view code;    // "ACI 318-19"
    std::string_view clause;  // "Table 22.4.2.1"
    int decimals = 1;         // of the numbers in its text

    // A demand or capacity that is not a number never passes.
    bool ok() const { return demand <= capacity; }
    // "Pu = 3500.0 kN > phiPn,max = 3424.7 kN (ACI 318-19 Table 22.4.2.1)"
    std::string text() const;
};

}  // namespace silinder
