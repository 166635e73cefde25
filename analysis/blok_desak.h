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

// The net area of the same block, mm², without trigonometry: each circular
// segment of height x in a circle of radius R is R²·u^1.5·P(u) for u = x/R up
// to 1, with a quartic P fitted to the exact segment to within 2e-6 of its
// area, and beyond the centre the disc less the segment below. It never
// stands in for HitungBlokDesak in a result: the narrowed search only places
// its first trial with it, and which trials are skipped is decided by the
// known signs of computed trials alone, so the model cannot change a bit.
double BlockAreaModel(double a, double h, double t);

}  // namespace silinder
