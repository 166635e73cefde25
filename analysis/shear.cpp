// SPDX-License-Identifier: MIT
#include "analysis/shear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace silinder {

ShearStrength HollowShear(const DesignInput& in, double Nu, double Vu)
{
    ShearStrength s;
    const double hole = std::max(0.0, in.h - 2 * in.t);
    const double Ag = std::numbers::pi / 4 * (in.h * in.h - hole * hole);
    s.d = 0.8 * in.h;
    s.bw = std::min(2 * in.t, in.h);
    const double bar = std::numbers::pi / 4;
    if (in.sTie > 0)
        s.AvOverS += 2 * bar * in.dtie * in.dtie / in.sTie;
    if (in.sTie2 > 0 && in.dtie2 > 0)
        s.AvOverS += 2 * bar * in.dtie2 * in.dtie2 / in.sTie2;
    s.fyt = std::min(in.fyh > 0 ? in.fyh : in.fy, 420.0);
    // √f'c at most 8.3 MPa (22.5.3.1); Nu/(6 Ag) at most 0.05 f'c (22.5.5.1.2);
    // Vc from Table 22.5.5.1(a), at most 0.42 √f'c bw d (22.5.5.1.1).
    const double root = std::min(std::sqrt(in.fc), 8.3);
    const double axial = std::min(Nu * 1000 / (6 * Ag), 0.05 * in.fc);
    const double Vc = std::clamp((0.17 * root + axial) * s.bw * s.d, 0.0, 0.42 * root * s.bw * s.d);
    // In a plastic hinge whose shear the earthquake induces, Vc = 0 where
    // Pu < Ag f'c/20 (18.7.6.2.1).
    s.VcNeglected = Nu * 1000 < Ag * in.fc / 20;
    s.Vc = s.VcNeglected ? 0 : Vc / 1000;
    s.Vs = s.AvOverS * s.fyt * s.d / 1000;  // 22.5.8.5.3
    s.phiVn = s.phi * (s.Vc + s.Vs);
    s.checks.push_back({"Vo <= phiVn", Vu, s.phiVn, "kN", "ACI 318-19", "22.5.1.1"});
    s.checks.push_back({"Vo <= phi(Vc + 0.66 sqrt(fc) bw d)", Vu, s.phi * (s.Vc + 0.66 * root * s.bw * s.d / 1000),
                        "kN", "ACI 318-19", "22.5.1.2"});
    return s;
}

}  // namespace silinder
