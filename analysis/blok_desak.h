// SPDX-License-Identifier: MIT
#pragma once

namespace silinder {

// Inverse cosine in radians by the arctangent, 0 < result < π for |x| < 1.
// At ±1 (and where rounding has pushed x just beyond) it gives the limits 0 and π.
double Arccos(double x);

// Resultant of the concrete stress block of depth a, mm, in the ring of outer
// diameter h and wall t: Cc, N, compression positive, and the depth y0, mm, of
// its line of action below the compression face.
void HitungBlokDesak(double a, double h, double t, double fc, double& Cc, double& y0);

}  // namespace silinder
