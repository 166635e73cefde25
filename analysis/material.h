// SPDX-License-Identifier: MIT
#pragma once

namespace silinder {

// Depth factor of the rectangular stress block for a concrete strength fc, MPa.
double Beta1(double fc);

// Stress, MPa, of elastic–perfectly plastic steel at the strain magnitude reg.
double fSteel(double reg, double fy);

inline constexpr double kEs = 200000;  // steel elastic modulus, MPa

}  // namespace silinder
