// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

namespace silinder {

inline constexpr double kEs = 200000;    // steel elastic modulus, MPa
inline constexpr double kEpsCu = 0.003;  // concrete strain at the compression face

// The concrete's modulus of elasticity for normal-weight concrete, MPa:
// 4700 √fc (ACI 318-19 19.2.2.1(b)).
inline double ConcreteModulus(double fc) { return 4700 * std::sqrt(fc); }

// Intensity of the rectangular stress block as a fraction of fc: the block
// stresses its depth at 0.85·fc.
inline constexpr double kBlockIntensity = 0.85;

// How the depth factor β1 of the rectangular stress block falls with the
// concrete strength fc (MPa): `max` up to `fcMax`, then by `fall` per 7 MPa,
// and `min` above `fcMin` (from it, where `minFromFcMin`).
struct Beta1Rule {
    double fcMax = 30;
    double max = 0.85;
    double fall = 0.05;
    double min = 0.65;
    double fcMin = 58;
    bool minFromFcMin = false;
};

// The window's rule: 0.85 up to 30 MPa, then 0.05 less per 7 MPa, 0.65 above 58 MPa.
inline constexpr Beta1Rule kWindowBeta1{};

constexpr double Beta1(const Beta1Rule& rule, double fc)
{
    if (fc <= rule.fcMax)
        return rule.max;
    if (fc > rule.fcMin || (rule.minFromFcMin && fc == rule.fcMin))
        return rule.min;
    return rule.max - ((fc - rule.fcMax) * rule.fall) / 7;
}

// β1 of the window's section for a concrete strength fc, MPa.
constexpr double Beta1(double fc) { return Beta1(kWindowBeta1, fc); }

// Stress, MPa, of elastic–perfectly plastic steel at the strain magnitude reg.
// The test is strict: a strain exactly at yield takes the plateau.
constexpr double fSteel(double reg, double fy)
{
    if (reg < fy / kEs)
        return reg * kEs;
    return fy;
}

}  // namespace silinder
