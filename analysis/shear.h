// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "analysis/check.h"
#include "analysis/design_input.h"

namespace silinder {

// The shear strength of a hollow circular section with circular hoops or a
// spiral, by ACI 318-19 22.5, against the shear Vu (kN) under the axial load
// Nu (kN, compression positive). The depth is 0.8 h and the width the
// diameter for a solid section (22.5.2.2); for a hollow one the width is
// the two walls, 2 t, that cross the neutral axis as a box's webs do.
struct ShearStrength {
    double bw = 0, d = 0;      // mm
    double AvOverS = 0;        // mm²/mm: each hoop crossing the section twice, both layers
    double fyt = 0;            // MPa, at most 420 (Table 20.2.2.4(a))
    double Vc = 0, Vs = 0;     // kN
    double phi = 0.75;         // Table 21.2.1(b)
    double phiVn = 0;          // kN
    bool VcNeglected = false;  // 18.7.6.2.1: Nu below Ag f'c/20 in a hinge
    std::vector<Check> checks;
};

ShearStrength HollowShear(const DesignInput& in, double Nu, double Vu);

}  // namespace silinder
