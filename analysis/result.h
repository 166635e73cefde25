// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/check.h"
#include "analysis/convention.h"
#include "analysis/design_input.h"
#include "analysis/moment_curvature.h"
#include "analysis/penampang.h"
#include "analysis/prestress.h"
#include "analysis/properties.h"

namespace silinder {

// Who and what a sheet is for, as its title block shows them; any may be empty.
struct Identity {
    std::string project, element, engineer, checker, revision;
    bool operator==(const Identity&) const = default;
};

// The title block's fields by their names: each a CSV column, an option
// --NAME, and a key of a project's identity.
inline constexpr std::array<std::pair<std::string_view, std::string Identity::*>, 5> kIdentityFields{{
    {"project", &Identity::project},
    {"element", &Identity::element},
    {"engineer", &Identity::engineer},
    {"checker", &Identity::checker},
    {"revision", &Identity::revision},
}};

// The forces of the section at one neutral-axis depth.
struct SectionState {
    double c = 0;     // neutral-axis depth, mm; infinite for uniform compression
    double a = 0;     // stress-block depth, mm
    double Cc = 0;    // concrete force, N
    double yc = 0;    // depth of Cc below the compression face, mm
    double P = 0;     // axial force, N, compression positive
    double M = 0;     // moment about the centre, N·mm
    double epsT = 0;  // strain of the bar farthest from the compression face, tension positive
};

struct Warning {
    std::string rule;     // short name of the rule checked
    std::string message;  // what was found, with the numbers
};

// Bars at one depth, for reports.
struct BarGroup {
    double depth = 0;  // mm
    int bars = 0;
    double area = 0;            // mm²
    double strain = 0;          // tension positive
    double stress = 0;          // MPa, tension positive
    double force = 0;           // N, tension positive: As·fs
    double displaced = 0;       // N, the block's concrete the bars take the place of, where the convention deducts it
    double displacedArm = 0;    // mm, from the centre up to that concrete's centroid
    bool prestressing = false;  // PC bars: their strain and stress include the pre-strain
};

// What only the window's solver gives: its bisection trials and its layers.
struct WindowSolve {
    int trials = 0;
    double n_layer = 0;
    Penampang::LayerTable di{}, As{}, Fs{};  // slots 1 to n_layer, as in Penampang
};

// The moment magnification of a slender member braced against sidesway, for
// one load case, by the convention's clauses (ACI 318-19 6.2.5, 6.6.4.4,
// 6.6.4.5; SNI 2847:2019 the same after ACI 318-14). Lengths mm, forces kN,
// moments kN·m.
struct Slenderness {
    bool checked = false;   // the member has an unbraced length and carries compression
    double r = 0;           // radius of gyration of the gross ring, mm
    double kluR = 0;        // k·lu/r
    double limit = 0;       // below which slenderness may be neglected
    bool neglected = true;  // k·lu/r within the limit: δ = 1
    double Ec = 0;          // MPa
    double Ig = 0;          // mm⁴
    double Ise = 0;         // of the bars about the bending axis, mm⁴
    double EIeff = 0;       // N·mm²
    double Pc = 0;          // kN
    double Cm = 1;
    double M2min = 0;  // kN·m
    double M2 = 0;     // the larger end moment taken, at least M2min, kN·m
    double delta = 1;
    bool buckles = false;  // Pu ≥ 0.75·Pc: no δ exists
};

// One combination of factored loads on a section: Pu, kN, compression
// positive; Mux and Muy, kN·m: Mux compresses the section's +y face (the top
// of the window's drawing), Muy its +x face; M1, the smaller end moment of a
// slender member, negative in single curvature.
struct LoadCase {
    std::string name;
    double Pu = 0;
    double Mux = 0;
    double Muy = 0;
    std::optional<double> M1;
};

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// One case checked: its demand, magnified where the member is slender, the
// capacity at its axial load in its direction, every check with both numbers.
struct CaseResult {
    std::string name;
    double Pu = 0, Mux = 0, Muy = 0;
    double Mu = 0;         // the resultant, kN·m
    double direction = 0;  // of the compressed face from +y toward +x, degrees
    double rotation = 0;   // of the bar patterns against that face, degrees
    Slenderness slender;
    double Mc = 0;               // the moment checked, magnified, kN·m
    double phiPnMax = kNoValue;  // kN, under a code
    double phiPnt = kNoValue;    // design tension capacity, kN
    double Mn = kNoValue;        // at the case's point, kN·m
    double depth = kNoValue;     // of the neutral axis there, mm
    Reduction reduction;
    double phiMn = kNoValue;     // at φ·Pn = Pu, kN·m (Mn without a code)
    double ratio = kNoValue;     // Mc/φMn; beyond the axial range, the failed check's demand over capacity
    double rayRatio = kNoValue;  // along the ray through (Mc, Pu)
    std::vector<Check> checks;
    std::string error;  // why it could not be checked

    bool ok() const { return error.empty(); }
    bool passes() const;
    // The failed checks, each as its inequality, joined by "; ".
    std::string failures() const;
};

// An arrangement of bars a design search weighed, as a sheet lists it.
struct DesignChoice {
    std::string arrangement;  // "24 Ø25 + 16 Ø19 inner, t 200"
    double Ast = 0;           // mm²
    double rho = 0;
    double ratio = 0;  // of its governing case
    std::string governing;
    bool passes = false;
};

// What a design search chose from: the chosen arrangement first, then the
// next passing ones in order, and the size of the space.
struct DesignSummary {
    std::string space;  // what was searched, in words
    std::string given;  // the input's own bars, against which the choice stands
    std::vector<DesignChoice> choices;
    long long arrangements = 0;  // meeting the constraints
    long long checked = 0;       // against the cases, up to the answer
};

// The result of one section, whichever analysis computed it. Reports, columns
// and sheets read this record; they branch only on `window`, for what the
// window's solver alone gives.
struct SectionResult {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    bool ok = false;
    std::string error;  // why there is no result
    DesignInput input;  // the section that was computed

    SectionState state;  // at N
    // Nominal moment, kN·m: about the centre for the design engine, about the
    // compression face for the window's solver (the same at N = 0, where the
    // window's solver works, within its force tolerance).
    double Mn = 0;
    std::string_view kondisi;  // the collapse condition; empty without a bar layer
    Reduction reduction;       // under a code; none otherwise
    double Pn = kNone;         // nominal axial force at the point, kN: N under the window\'s rules, Pu/φ under a code
    double phiMn = kNone;      // kN·m
    double phiPn = kNone;      // kN
    double P0 = kNone;         // pure compression, kN
    double Ptension = kNone;   // pure tension, kN
    double PnMax = kNone;      // axial cap, kN
    double phiPnMax = kNone;   // kN
    double MnMin = kNone;      // Mn in the weakest direction, kN·m
    double phiMnMin = kNone;   // φ·Mn in the weakest direction, kN·m, under a code
    double rotationMin = kNone;  // degrees
    int weakestSolves = 0;
    SectionProperties properties;  // of the section and its materials, where it could be computed
    std::vector<BarGroup> groups;  // the design engine's bars by depth
    std::vector<Warning> warnings;
    std::vector<Check> checks;      // every check made at N; the section passes when all pass
    std::vector<Check> detailing;   // the code's limits of its detailing, checked too
    std::vector<CaseResult> cases;  // its load cases, each checked
    int governing = -1;             // the case that governs, -1 for none
    // Where only the governing case was kept (a batch row that prints no
    // case of its own): how many were checked.
    std::size_t foldedCases = 0;
    std::size_t foldedGoverning = 0;  // the place of the one kept among them
    std::size_t casesChecked() const { return foldedCases > 0 ? foldedCases : cases.size(); }
    bool casesWeakest = false;                   // checked against the weakest direction, not their own
    std::optional<DesignSummary> design;         // where a search chose the bars
    std::optional<PrestressResult> prestress;    // of a spun pile, at N
    std::optional<MomentCurvatureResult> hinge;  // the plastic hinge's moment–curvature, where asked for

    std::optional<WindowSolve> window;

    // Computed, and every check passed.
    bool passes() const
    {
        // A row of the window's solver has no check: only whether it was computed.
        if (checks.empty() && detailing.empty() && cases.empty())
            return ok;
        return passesEveryCheck();
    }
    // Computed, and every load case could be checked.
    bool complete() const;

private:
    bool passesEveryCheck() const;
};

struct Solution;

// The window's solution of p as a result, its input `input`: by default the
// inputs that p holds alone, DesignInputOf(p, {}).
SectionResult WindowResult(const Penampang& p, const Solution& s, DesignInput input);
SectionResult WindowResult(const Penampang& p, const Solution& s);

}  // namespace silinder
