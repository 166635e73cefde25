// SPDX-License-Identifier: MIT
#pragma once

#include <limits>

#include "analysis/design_input.h"

namespace silinder {

// A ring of bars as it lies in the section: its count, bar diameter, the
// radius of the bar centres, its steel area, and its clear distances, mm.
struct RingProperties {
    double n = 0, dbar = 0, R = 0;
    double As = 0;  // mm²
    // Clear distances from the bars' surfaces: to the outer face, to the
    // hole's face (none in a solid section), and between neighbours, with
    // the centres' pitch (none for fewer than 2 bars).
    double clearOuter = kNaN, clearInner = kNaN;
    double pitch = kNaN, spacing = kNaN;
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
};

// The section's properties and the material values the analysis uses, as
// numbers a calculation sheet shows: mm, mm², mm⁴, MPa.
struct SectionProperties {
    double Ag = 0;                // gross area of the ring
    double Ig = 0;                // its second moment about a diameter
    double r = 0;                 // radius of gyration, √(Ig/Ag)
    RingProperties outer, inner;  // inner.n = 0 for one ring
    double Ast = 0;               // all the bars
    double rho = 0;               // Ast/Ag
    double beta1 = 0;             // of the stress block
    double epsCu = 0;             // the concrete's strain at the compression face
    double Es = 0;
    double fy = 0;     // the yield strength the analysis uses
    double epsTy = 0;  // fy/Es
    double fyP0 = 0;   // the yield strength in P0
    double Ec = 0;     // 4700 √fc, for slender members
};

// The radius of gyration of the ring of outer diameter h and wall t, mm:
// √(Ig/Ag), which for a solid circle is the quarter of h that ACI 318-19
// 6.2.5.2 allows.
double RadiusOfGyration(double h, double t);

// The properties of a section under its convention: the fy design may use
// and the fy in P0 under a code, the input's fy otherwise.
SectionProperties Properties(const DesignInput& in);

}  // namespace silinder
