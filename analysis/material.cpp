// SPDX-License-Identifier: MIT
#include "analysis/material.h"

namespace silinder {

double Beta1(double fc)
{
    if (fc <= 30)
        return 0.85;
    if (fc > 58)
        return 0.65;
    return 0.85 - ((fc - 30) * 0.05) / 7;
}

double fSteel(double reg, double fy)
{
    // The test is strict: a strain exactly at yield takes the plateau.
    if (reg < fy / kEs)
        return reg * kEs;
    return fy;
}

}  // namespace silinder
