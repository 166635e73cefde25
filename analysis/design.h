// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/convention.h"

namespace silinder {

// A hollow circular pier or pile for design: the window's ring with bars
// placed one by one, an optional inner ring, a rotation of the bar patterns,
// an axial load and a design convention. Lengths in mm, strengths in MPa.
struct DesignInput {
    double h = 0;     // outer diameter
    double t = 0;     // wall thickness; h/2 for a solid section
    double fc = 0;    // concrete strength
    double fy = 0;    // steel yield strength
    double nbar = 0;  // bars of the outer ring, a whole number
    double dbar = 0;
    double d1 = 0;     // outer face to the outer ring's bar centres
    double nbar2 = 0;  // bars of the inner ring; 0 for none
    double dbar2 = 0;
    double d2 = 0;        // inner face (the hole's surface) to the inner ring's bar centres
    double rotation = 0;  // degrees, of both patterns from the window's layout
    double N = 0;         // axial load, kN, compression positive
    const Convention* convention = &kSilinderConvention;
    Ties ties = Ties::tied;
};

// The radii of the two rings' bar centres, mm.
inline double OuterRingRadius(const DesignInput& in) { return in.h / 2 - in.d1; }
inline double InnerRingRadius(const DesignInput& in) { return in.h / 2 - in.t + in.d2; }

// The inputs the engine has no answer for, with a message that names the input and the rule.
std::optional<std::string> CheckDesignInput(const DesignInput& in);

struct Bar {
    double angle;       // degrees from the upward radius, rotation included
    double depth;       // of its centre below the compression face, mm
    double area;        // mm²
    double radius;      // of the bar, mm
    int ring;           // 1 outer, 2 inner
    double ringRadius;  // of its ring's bar centres, mm
};

// Every bar of both rings, each ring laid out by the window's rule for its own
// count and turned by `rotation` degrees.
std::vector<Bar> PlaceBars(const DesignInput& in, double rotation);

// The forces of the section at one neutral-axis depth.
struct SectionState {
    double c = 0;     // neutral-axis depth, mm; infinite for uniform compression
    double a = 0;     // stress-block depth, min(β1·c, h), mm
    double Cc = 0;    // concrete force, N
    double yc = 0;    // depth of Cc below the compression face, mm
    double P = 0;     // axial force, N, compression positive
    double M = 0;     // moment about the centre, N·mm
    double epsT = 0;  // strain of the bar farthest from the compression face, tension positive
};

// One section with its bars placed, ready to be evaluated at any depth c.
class DesignSection {
public:
    DesignSection(const DesignInput& in, double rotation);

    SectionState at(double c) const;
    // Uniform compression (c → ∞) and uniform tension (c → 0), N.
    double P0() const { return P0_; }
    double Ptension() const { return Pt_; }
    double depthT() const { return dt_; }  // of the farthest bar, mm
    double epsTy() const { return in_.fy / kEs; }
    const std::vector<Bar>& bars() const { return bars_; }

    // The neutral axis for an axial force of `P` newtons; the error names the
    // axial range when there is none.
    std::optional<SectionState> solve(double P, std::string* error = nullptr) const;
    // The depth at which the farthest bar has strain epsT (tension positive).
    double depthForStrain(double epsT) const;

private:
    DesignInput in_;
    std::vector<Bar> bars_;
    double beta1_;
    double Ast_ = 0;
    double P0_ = 0;
    double Pt_ = 0;
    double Mt_ = 0;  // moment at uniform tension, N·mm
    double dt_ = 0;
};

struct Warning {
    std::string rule;     // short name of the rule checked
    std::string message;  // what was found, with the numbers
};

// Detailing checks; the result is computed all the same.
std::vector<Warning> DetailingWarnings(const DesignInput& in);

// Bars at one depth, for reports.
struct BarGroup {
    double depth = 0;  // mm
    int bars = 0;
    double area = 0;    // mm²
    double strain = 0;  // tension positive
    double stress = 0;  // MPa, tension positive
    double force = 0;   // N, tension positive
};

struct DesignResult {
    bool ok = false;
    std::string error;

    SectionState state;  // at the given N
    double Mn = 0;       // kN·m, about the centre
    std::string kondisi;
    Reduction reduction;
    double phiMn = 0;  // kN·m; 0 without a code
    double phiPn = 0;  // kN
    double P0 = 0;     // kN
    double Ptension = 0;
    double PnMax = 0;        // kN; 0 without a code
    double phiPnMax = 0;     // kN
    double MnMin = 0;        // least Mn over the rotations, kN·m
    double rotationMin = 0;  // degrees
    int weakestSolves = 0;
    std::vector<BarGroup> groups;
    std::vector<Warning> warnings;
};

struct DesignOptions {
    bool weakest = true;  // search the weakest direction
};

DesignResult Design(const DesignInput& in, const DesignOptions& options = {});

// The least Mn over all rotations of the bar patterns at the same N, found by
// sampling one period and refining the best sample.
struct Weakest {
    double Mn = 0;        // kN·m
    double rotation = 0;  // degrees
    int solves = 0;
    bool ok = false;
};
Weakest WeakestDirection(const DesignInput& in);

// The angle over which the bar patterns repeat, degrees.
double PatternPeriod(const DesignInput& in);

struct DiagramPoint {
    std::string name;  // empty for a point of the curve
    double c = 0;      // mm; infinite at P0, 0 at pure tension
    double epsT = 0;
    double Pn = 0;  // kN
    double Mn = 0;  // kN·m
    double phi = 0;
    double phiPn = 0;
    double phiMn = 0;
};

struct Diagram {
    std::vector<DiagramPoint> curve;  // from pure compression to pure tension
    std::vector<DiagramPoint> named;
};

// The interaction diagram: at least `points` points spaced along the curve,
// nominal and, under a code, design; and the named points.
Diagram InteractionDiagram(const DesignInput& in, int points = 64);

}  // namespace silinder
