// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/material.h"

// Material laws as the section evaluates them: each answers the stress, MPa,
// at a strain, compression positive for concrete and for steel alike.
namespace silinder {

// A plane section's strain, the one description of it every analysis
// reads: the plane through the face strain `face` (compression positive)
// with its neutral axis at depth c, as the codes' strength is found
// (ofDepth, εcu at the face); or, for moment–curvature, the strain `face` at
// the face falling by `curvature` per mm of depth. Each form computes its
// strains by its own formula, so that a strength keeps its bits:
// face (c − depth) / c at a neutral axis, face − curvature depth otherwise.
struct StrainPlane {
    double face = kEpsCu;                                 // strain at the compression face
    double curvature = 0;                                 // 1/mm; 0 for uniform strain
    double c = std::numeric_limits<double>::quiet_NaN();  // the neutral axis it was given by; NaN where by curvature

    // The plane through `face` with its neutral axis at depth c > 0; uniform
    // strain where c is infinite (a curvature of 0, the face strain throughout).
    static StrainPlane ofDepth(double c, double face = kEpsCu)
    {
        if (std::isinf(c))
            return {face, 0};
        return {face, face / c, c};
    }
    // The strain at `depth`, compression positive.
    double at(double depth) const { return std::isnan(c) ? face - curvature * depth : face * (c - depth) / c; }
    // The same tension positive, computed as such (a strain of zero is +0 either way).
    double tensionAt(double depth) const { return std::isnan(c) ? curvature * depth - face : face * (depth - c) / c; }
    // Depth of the neutral axis, mm; infinite where the strain is uniform.
    double neutralAxis() const
    {
        if (!std::isnan(c))
            return c;
        return curvature == 0 ? INFINITY : face / curvature;
    }
};

// Steel that is elastic to fy and plastic beyond, in tension and compression.
// Its modulus is the codes' Es (20.2.2.2).
struct ElasticPlasticSteel {
    static constexpr double Es = kEs;
    double fy = 0;
    double stress(double eps) const { return std::clamp(Es * eps, -fy, fy); }
    // Whether the strain is within the elastic range, where the stress changes with it.
    bool elastic(double eps) const { return std::fabs(Es * eps) < fy; }
};

// Prestressing steel, a spun pile's PC bars: pre-strained in tension by
// `pre` (the effective prestress's strain with the concrete's decompression),
// regaining the section's compression strain from it, elastic to fpy and
// plastic beyond.
struct PrestressingSteel {
    double fpy = 0;
    double Ep = 0;
    double pre = 0;
    // Its tension at the section's compression strain eps, tension positive as a tendon's is told.
    double tension(double eps) const { return std::clamp(Ep * (pre - eps), -fpy, fpy); }
    // Its stress as the other laws give it, compression positive.
    double stress(double eps) const { return -tension(eps); }
    bool elastic(double eps) const { return std::fabs(Ep * (pre - eps)) < fpy; }
};

// Steel with a yield plateau to εsh and strain hardening to fu at εsu, the
// same in tension and compression, the hardening by the parabola
// fs = fu − (fu − fy)((εsu − ε)/(εsu − εsh))² (Priestley, Seible & Calvi,
// Seismic Design and Retrofit of Bridges, 1996; Caltrans Seismic
// Design Criteria's model of ASTM A706 bars), and none beyond εsu: the bar
// has broken.
struct HardeningSteel {
    double fy = 0, fu = 0;
    double Es = kEs;
    double esh = 0.015, esu = 0.12;

    double stress(double eps) const
    {
        const double e = std::fabs(eps);
        double f;
        if (e <= fy / Es)
            f = Es * e;
        else if (e <= esh)
            f = fy;
        else if (e <= esu) {
            const double x = (esu - e) / (esu - esh);
            f = fu - (fu - fy) * x * x;
        } else
            f = 0;
        return std::copysign(f, eps);
    }
};

// Concrete in compression by Mander, Priestley and Park ("Theoretical
// stress-strain model for confined concrete", J. Struct. Eng. 114(8), 1988):
// Popovics' curve f = f'cc x r/(r − 1 + x^r), x = ε/εcc, r = Ec/(Ec − f'cc/εcc),
// through the peak (εcc, f'cc); no tension. Unconfined concrete (f'cc = f'co,
// εcc = εco) falls beyond 2 εco on a straight line to nothing at its spalling
// strain; confined concrete follows the curve to its ultimate strain and
// holds nothing beyond.
struct ManderConcrete {
    double fcc = 0;      // peak stress f'cc, MPa
    double ecc = 0.002;  // strain at the peak
    double Ec = 0;       // initial modulus, 5000 √f'co MPa by Mander
    double end = 0.005;  // strain beyond which it holds nothing
    bool confined = false;

    double stress(double eps) const
    {
        if (!(eps > 0) || eps > end)
            return 0;
        const double Esec = fcc / ecc;
        const double r = Ec / (Ec - Esec);
        const auto popovics = [&](double e) {
            const double x = e / ecc;
            return fcc * x * r / (r - 1 + std::pow(x, r));
        };
        if (confined || eps <= 2 * ecc)
            return popovics(eps);
        // The cover's straight fall from 2 εco to its spalling strain.
        const double at2 = popovics(2 * ecc);
        return at2 * (end - eps) / (end - 2 * ecc);
    }
};

// A ring of concrete between two radii from the section's centre, mm, with
// the law its concrete follows.
struct ConcreteRegion {
    double outer = 0, inner = 0;
    ManderConcrete law;
};

// Mander's initial modulus of concrete of strength f'co, MPa.
inline double ManderModulus(double fco) { return 5000 * std::sqrt(fco); }

// Unconfined concrete of strength f'co with its peak at εco and holding
// nothing beyond the spalling strain.
inline ManderConcrete Unconfined(double fco, double spalling = 0.005, double eco = 0.002)
{
    return {fco, eco, ManderModulus(fco), spalling, false};
}

// The confined strength of a circular core under an effective lateral
// pressure fl (MPa): f'cc = f'co (−1.254 + 2.254 √(1 + 7.94 fl/f'co) − 2 fl/f'co),
// its peak strain εcc = εco (1 + 5 (f'cc/f'co − 1)), and its ultimate strain
// `ultimate` (Mander, Priestley and Park 1988).
inline ManderConcrete Confined(double fco, double fl, double ultimate, double eco = 0.002)
{
    const double ratio = fl / fco;
    const double fcc = fco * (-1.254 + 2.254 * std::sqrt(1 + 7.94 * ratio) - 2 * ratio);
    return {fcc, eco * (1 + 5 * (fcc / fco - 1)), ManderModulus(fco), ultimate, true};
}

}  // namespace silinder
