// SPDX-License-Identifier: MIT
// The window's own rules, nominal only.
#include "analysis/convention.h"

namespace silinder {

constinit const Convention kSilinderConvention{
    .name = "silinder",
    .clauses = "the window's rules: beta1 from 30 MPa, displaced concrete not deducted, nominal strength only; N "
               "is the nominal axial force Pn",
    .clause = {},  // the window's rules name no code
};

}  // namespace silinder
