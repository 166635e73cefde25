// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "analysis/design_input.h"
#include "analysis/properties.h"
#include "analysis/result.h"

namespace silinder {

// The detailing rules of a section under its convention, each with its
// clause in the convention's record: one set, which the check applies to
// the section as given (its warnings) and the design search to every
// arrangement it weighs (its constraints).
struct DetailingRules {
    const Convention* conv = &kSilinderConvention;
    double coverMin = 40;  // the least clear cover, mm (20.6.1.3.1)
    double tie = 0;        // the ties' or spiral's diameter, mm; 0: cover is measured to the bars
    // The least number of longitudinal bars within ties or a spiral
    // (10.7.3.1), the PC bars of a spun pile among them; under the window's
    // rules the window's own least of 4.
    int leastBars = 4;
    // Ast/Ag (10.6.1.1). The least ratio does not apply to a section whose
    // effective prestress is at least 1.55 MPa.
    double rhoMin = 0.01, rhoMax = 0.08;
    bool rhoMinApplies = true;

    // The least clear spacing of bars of diameter dbar (25.2.3):
    // max(1.5 dbar, 40 mm); between two rings, of the larger of their bars.
    double spacing(double dbar) const { return std::max(conv->spacingBars * dbar, conv->spacingMin); }
    double ringSpacing(double dbarOuter, double dbarInner) const { return spacing(std::max(dbarOuter, dbarInner)); }
    // A clear distance from a bar's surface to a face, short of the cover once the ties are taken off.
    bool coverShort(double clear) const { return clear - tie < coverMin; }
    bool rhoLow(double rho) const { return rhoMinApplies && rho < rhoMin; }
    bool rhoHigh(double rho) const { return rho > rhoMax; }
};

// The rules for the section `in`: its rho_min in place of the convention's
// least ratio where it gives one (a member designed with a reduced
// effective area, 10.3.1.2).
DetailingRules DetailingRulesOf(const DesignInput& in);

// Whether a spun pile's effective prestress, at least 1.55 MPa, frees it
// of the least reinforcement ratio (ACI 318-19 10.6.1.1).
bool PrestressExemptsRhoMin(const DesignInput& in);

// The clear distances the rules are checked on, mm, from a bar's surface:
// an outer ring's, d1 inside the outer face, to that face; an inner ring's,
// d2 outside the hole's surface, to that surface; and between two rings of
// bar-centre radii R and R2.
inline double ClearToOuterFace(double d1, double dbar) { return d1 - dbar / 2; }
inline double ClearToHole(double d2, double dbar2) { return d2 - dbar2 / 2; }
inline double ClearBetweenRings(double R, double dbar, double R2, double dbar2) { return R - R2 - (dbar + dbar2) / 2; }

// Under a code, each "shall" of the section's detailing as a check with both
// numbers and its clause, which the verdict takes: the clear cover of each
// ring there is and of a pile's PC bars (20.6.1.3.1), the clear spacing in
// each ring and between two rings (25.2.3), rho within its limits (10.6.1.1),
// the least number of bars within ties or a spiral (10.7.3.1) and the least
// fc (Table 19.2.1.1). Empty under the window's rules.
std::vector<Check> DetailingChecks(const DesignInput& in);

// Those of them that no arrangement of bars changes (the least fc), which a
// design search checks once for the section.
std::vector<Check> MaterialChecks(const DesignInput& in);

// What the section's detailing is warned of, the result computed all the
// same: under the window's rules its cover, spacing and ratio; under a code
// only what is no "shall" of it (a bar outside the concrete, an fy that
// design takes at its limit).
std::vector<Warning> DetailingWarnings(const DesignInput& in);
// The same where the section's properties are at hand: Properties(in).
std::vector<Warning> DetailingWarnings(const DesignInput& in, const SectionProperties& props);

// Bars that no section can hold, under every convention: reaching outside
// the outer face or into the hole, overlapping their neighbours, or one ring
// over the other; which bars and by how much, or nothing.
std::optional<std::string> ImpossibleBars(const DesignInput& in);
std::optional<std::string> ImpossibleBars(const DesignInput& in, const SectionProperties& props);

}  // namespace silinder
