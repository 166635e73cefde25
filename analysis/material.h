// SPDX-License-Identifier: MIT
#pragma once

namespace silinder {

inline constexpr double kEs = 200000;    // steel elastic modulus, MPa
inline constexpr double kEpsCu = 0.003;  // concrete strain at the compression face

// Intensity of the rectangular stress block as a fraction of fc: the block
// stresses its depth at 0.85·fc.
inline constexpr double kBlockIntensity = 0.85;

// Depth factor of the rectangular stress block for a concrete strength fc, MPa.
constexpr double Beta1(double fc)
{
    if (fc <= 30)
        return 0.85;
    if (fc > 58)
        return 0.65;
    return 0.85 - ((fc - 30) * 0.05) / 7;
}

// Stress, MPa, of elastic–perfectly plastic steel at the strain magnitude reg.
// The test is strict: a strain exactly at yield takes the plateau.
constexpr double fSteel(double reg, double fy)
{
    if (reg < fy / kEs)
        return reg * kEs;
    return fy;
}

}  // namespace silinder
