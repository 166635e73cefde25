// SPDX-License-Identifier: MIT
#include "analysis/blok_desak.h"

#include <cmath>

#include "analysis/penampang.h"

namespace silinder {
namespace {

constexpr double kPiPer4 = 0.7853981633974475;  // exactly kPi / 4

// Circular segment of a disc of diameter D cut by a chord, half-angle theta.
struct Segmen {
    double luas;  // area, mm²
    double ybar;  // centroid distance from the centre toward the compression face, mm
};

Segmen segmen(double D, double theta)
{
    const double s = std::sin(theta);
    const double luas = D * D * (theta - s * std::cos(theta)) / 4;
    // A segment of zero area adds neither area nor moment.
    if (luas == 0)
        return {0, 0};
    const double D3 = D * D * D;
    const double s3 = s * s * s;
    return {luas, D3 * s3 / (12 * luas)};
}

}  // namespace

double Arccos(double x)
{
    const double halfPi = 2 * std::atan(1.0);
    if (x >= 1)
        return 0;
    if (x <= -1)
        return 2 * halfPi;
    const double q = -x / std::sqrt(1 - x * x);
    return std::atan(q) + halfPi;
}

void HitungBlokDesak(double a, double h, double t, double fc, double& Cc, double& y0)
{
    const double r = h / 2;
    const double rLubang = h / 2 - t;
    const double dLubang = h - 2 * t;

    double luas = 0;  // net compressed area, mm²
    double ybar = 0;  // its centroid distance from the centre, mm
    if (a <= t) {
        // The block ends at or above the top of the hole.
        const Segmen luar = segmen(h, Arccos((r - a) / r));
        luas = luar.luas;
        ybar = luar.ybar;
    } else if (a <= h - t) {
        // The block cuts the hole: outer segment less the hole's segment.
        Segmen luar;
        Segmen lubang;
        if (a <= r) {
            luar = segmen(h, Arccos((r - a) / r));
            lubang = segmen(dLubang, Arccos((r - a) / rLubang));
        } else {
            luar = segmen(h, kPi - Arccos((a - r) / r));
            lubang = segmen(dLubang, kPi - Arccos((a - r) / rLubang));
        }
        luas = luar.luas - lubang.luas;
        if (luas != 0)
            ybar = (luar.luas * luar.ybar - lubang.luas * lubang.ybar) / luas;
    } else {
        // The stress block reaches past the hole, which counts whole and,
        // being centred, adds no moment.
        const Segmen luar = segmen(h, kPi - Arccos((a - r) / r));
        luas = luar.luas - kPiPer4 * (dLubang * dLubang);
        if (luas != 0)
            ybar = luar.luas * luar.ybar / luas;
    }

    if (luas == 0) {
        // No concrete in compression: no force, and no line of action to speak of.
        Cc = 0;
        y0 = 0;
        return;
    }
    Cc = luas * 0.85 * fc;
    y0 = h / 2 - ybar;
}

}  // namespace silinder
