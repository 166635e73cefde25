// SPDX-License-Identifier: MIT
#include "analysis/blok_desak.h"

#include <cmath>

#include "analysis/material.h"
#include "analysis/penampang.h"

namespace silinder {
namespace {

constexpr double kPiPer4 = 0.7853981633974475;  // exactly kPi / 4

// Circular segment of a disc of diameter D cut by a chord, half-angle theta.
struct Segment {
    double area;  // mm²
    double ybar;  // centroid distance from the centre toward the compression face, mm
};

Segment segment(double D, double theta)
{
    const double s = std::sin(theta);
    const double area = D * D * (theta - s * std::cos(theta)) / 4;
    // A segment of zero area adds neither area nor moment.
    if (area == 0)
        return {0, 0};
    const double D3 = D * D * D;
    const double s3 = s * s * s;
    return {area, D3 * s3 / (12 * area)};
}

// The segment of height x of a circle of diameter D, as BlockAreaModel counts it.
double segmentModel(double D, double x)
{
    const double R = D / 2;
    if (!(x > 0) || !(R > 0))
        return 0;
    const double disc = kPi * R * R;
    if (x >= D)
        return disc;
    const bool beyond = x > R;
    const double u = (beyond ? D - x : x) / R;
    const double P =
        1.8856158944866284 + u * (-0.28273814437377187 +
                                  u * (-0.02603914380000105 + u * (-0.002923818399108412 + u * -0.003115742519470172)));
    const double part = R * R * u * std::sqrt(u) * P;
    return beyond ? disc - part : part;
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
    const double rHole = h / 2 - t;
    const double dHole = h - 2 * t;

    double area = 0;  // net compressed area, mm²
    double ybar = 0;  // its centroid distance from the centre, mm
    if (a <= t) {
        // The block ends at or above the top of the hole.
        const Segment outer = segment(h, Arccos((r - a) / r));
        area = outer.area;
        ybar = outer.ybar;
    } else if (a <= h - t) {
        // The block cuts the hole: outer segment less the hole's segment.
        Segment outer;
        Segment hole;
        if (a <= r) {
            outer = segment(h, Arccos((r - a) / r));
            hole = segment(dHole, Arccos((r - a) / rHole));
        } else {
            outer = segment(h, kPi - Arccos((a - r) / r));
            hole = segment(dHole, kPi - Arccos((a - r) / rHole));
        }
        area = outer.area - hole.area;
        if (area != 0)
            ybar = (outer.area * outer.ybar - hole.area * hole.ybar) / area;
    } else {
        // The stress block reaches past the hole, which counts whole and,
        // being centred, adds no moment.
        const Segment outer = segment(h, kPi - Arccos((a - r) / r));
        area = outer.area - kPiPer4 * (dHole * dHole);
        if (area != 0)
            ybar = outer.area * outer.ybar / area;
    }

    if (area == 0) {
        // No concrete in compression: no force, and no line of action to speak of.
        Cc = 0;
        y0 = 0;
        return;
    }
    Cc = area * kBlockIntensity * fc;
    y0 = h / 2 - ybar;
}

double BlockAreaModel(double a, double h, double t) { return segmentModel(h, a) - segmentModel(h - 2 * t, a - t); }

}  // namespace silinder
