// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/convention.h"
#include "analysis/design_input.h"
#include "analysis/result.h"

namespace silinder {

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

// Detailing checks; the result is computed all the same.
std::vector<Warning> DetailingWarnings(const DesignInput& in);

struct DesignOptions {
    bool weakest = true;  // search the weakest direction
};

SectionResult Design(const DesignInput& in, const DesignOptions& options = {});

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
