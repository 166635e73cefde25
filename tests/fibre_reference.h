// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "analysis/design_input.h"

// An independent strain-compatibility model of the hollow ring, by fibres:
// the concrete in thin horizontal strips, each bar a disc of strips of its
// own, the bars placed from their angles. It shares no code with the engine,
// only the rules it checks: the rectangular block 0.85·fc over β1·c, steel
// elastic–plastic with Es 200 000 MPa, and the concrete a bar displaces in
// the block deducted strip by strip, where it lies. Its strips make it
// accurate to some 1e-6. A bar lies
// at its angle from +y toward +x (x = R sin, y = R cos); the compressed face
// is the one at `face` degrees from +y toward +x, each bar's depth below it
// the projection of its position on that direction.
namespace silinder::test {

struct FibreState {
    double P = 0;     // N, compression positive
    double M = 0;     // N·mm, about the centre
    double epsT = 0;  // of the farthest bar, tension positive
};

class FibreSection {
public:
    FibreSection(const DesignInput& in, double beta1, double fy, double face = 0)
        : in_(in)
        , beta1_(beta1)
        , fy_(fy)
    {
        const double pi = std::numbers::pi;
        const auto ring = [&](double n, double dbar, double R) {
            for (int k = 0; k < static_cast<int>(n); ++k) {
                const double first = static_cast<int>(n) % 2 == 0 ? 180 / n : 0;
                const double angle = (first + 360 / n * k + in.rotation) * pi / 180;
                const double x = R * std::sin(angle), y = R * std::cos(angle);
                const double along = x * std::sin(face * pi / 180) + y * std::cos(face * pi / 180);
                bars_.push_back({in.h / 2 - along, dbar / 2});
                dt_ = std::max(dt_, bars_.back().depth);
            }
        };
        ring(in.nbar, in.dbar, in.h / 2 - in.d1);
        ring(in.nbar2, in.dbar2, in.h / 2 - in.t + in.d2);
    }

    double depthT() const { return dt_; }

    FibreState at(double c) const
    {
        constexpr int kStrips = 20000, kBarStrips = 400;
        const double h = in_.h, r = h / 2, rHole = h / 2 - in_.t;
        const double a = std::min(beta1_ * c, h);
        const double block = 0.85 * in_.fc;
        FibreState s;
        const double dy = a / kStrips;
        for (int i = 0; i < kStrips; ++i) {
            const double y = (i + 0.5) * dy;  // depth of the strip
            const double z = r - y;           // its height above the centre
            double width = 2 * std::sqrt(std::max(0.0, r * r - z * z));
            if (std::fabs(z) < rHole)
                width -= 2 * std::sqrt(rHole * rHole - z * z);
            s.P += block * width * dy;
            s.M += block * width * dy * z;
        }
        for (const BarFibre& b : bars_) {
            const double eps = 0.003 * (c - b.depth) / c;  // compression positive
            const double fs = std::clamp(200000 * eps, -fy_, fy_);
            const double area = std::numbers::pi * b.radius * b.radius;
            // The part of the bar inside the block, by strips of the bar, each
            // deducted where it lies.
            double inside = 0, insideMoment = 0;
            const double step = 2 * b.radius / kBarStrips;
            for (int i = 0; i < kBarStrips; ++i) {
                const double y = b.depth - b.radius + (i + 0.5) * step;
                const double half = std::sqrt(std::max(0.0, b.radius * b.radius - (y - b.depth) * (y - b.depth)));
                if (y < a) {
                    inside += 2 * half * step;
                    insideMoment += 2 * half * step * (h / 2 - y);
                }
            }
            s.P += fs * area - block * inside;
            s.M += fs * area * (h / 2 - b.depth) - block * insideMoment;
        }
        s.epsT = 0.003 * (dt_ - c) / c;
        return s;
    }

private:
    struct BarFibre {
        double depth, radius;
    };
    DesignInput in_;
    double beta1_, fy_;
    std::vector<BarFibre> bars_;
    double dt_ = 0;
};

// φ by ACI 318-19 Table 21.2.2 from εt, for a tied or spiral column.
inline double AciPhi(double epsT, double epsTy, double tcLimit, double phiC)
{
    if (epsT >= tcLimit)
        return 0.90;
    if (epsT <= epsTy)
        return phiC;
    return phiC + (0.90 - phiC) * (epsT - epsTy) / (tcLimit - epsTy);
}

// The depth where φ·P = Pu on the fibre model, by bisection over
// u = c/(h + c), for a design curve that rises through Pu once.
template <typename Phi>
double DesignDepth(const FibreSection& s, double h, double Pu, Phi phi)
{
    double lo = 1e-9, hi = 1 - 1e-12;
    for (int i = 0; i < 80; ++i) {
        const double u = (lo + hi) / 2, c = h * u / (1 - u);
        const FibreState f = s.at(c);
        (phi(f.epsT) * f.P < Pu ? lo : hi) = u;
    }
    const double u = (lo + hi) / 2;
    return h * u / (1 - u);
}

}  // namespace silinder::test
