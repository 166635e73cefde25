// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/design_input.h"
#include "analysis/load_cases.h"
#include "analysis/result.h"

namespace silinder {

// Deformed bar diameters tried where none are given, mm: the common sizes of
// SNI 2052:2017 and ASTM A615M from 16 to 36.
inline constexpr double kCommonBars[] = {16, 19, 22, 25, 29, 32, 36};

// What the search may choose from. The concrete, the steel, the convention,
// the ties and the slenderness inputs are the section's own.
struct DesignSpace {
    std::vector<double> bars;   // diameters, mm; empty: kCommonBars
    std::vector<double> walls;  // wall thicknesses to try, mm; empty: the section's t
    int rings = 1;              // 2: also arrangements with an inner ring
    bool mixedSizes = false;    // an inner ring of another size than the outer one's
    // Clear cover to the bars (to the ties where dtie is given), mm, which
    // places each size's centres: d1 = cover + dtie + dbar/2, and the inner
    // ring as far from the hole. None: the section's d1 (and d2) for every size.
    std::optional<double> cover;
    Direction direction = Direction::given;
    int alternatives = 0;      // passing arrangements to give after the chosen one
    long long maxChecked = 0;  // arrangements checked at most, lightest first; 0: all
    // Asked before each arrangement is checked, with the count checked and
    // the space's; the search ends, cancelled, where it answers false.
    std::function<bool(long long checked, long long arrangements)> proceed;
};

// One arrangement of bars in one wall.
struct Arrangement {
    double t = 0, d1 = 0;
    int n = 0;
    double dbar = 0;
    int n2 = 0;  // 0: one ring
    double dbar2 = 0, d2 = 0;
    double Ast = 0;      // mm²
    double rho = 0;      // Ast/Ag
    double spacing = 0;  // the least clear spacing of its rings, mm
    int bars() const { return n + n2; }
};

// An arrangement with its check: the governing case and its ratio, or the
// constraint it breaks.
struct Candidate {
    Arrangement a;
    bool passes = false;
    double ratio = 0;       // of the governing case; NaN where none was checked
    std::string governing;  // its name
    std::string bound;      // what fails: a constraint or the governing case's failed check
};

struct DesignOutcome {
    bool found = false;
    std::vector<Candidate> chosen;  // the lightest passing arrangement, then the alternatives in order
    // Where nothing passes: the arrangement that came nearest, its ratio and
    // what bound it; or why no arrangement fits at all.
    std::optional<Candidate> nearest;
    std::string why;
    long long arrangements = 0;  // in the search space, constraints met
    long long checked = 0;       // checked against the cases, up to the answer
    std::string error;           // an input the search cannot use
    bool cancelled = false;      // stopped by `proceed`: nothing chosen
};

// The lightest arrangement of the space that meets every constraint (ρ within
// the convention's limits or the section's rho_min, clear spacing at least max(1.5 dbar,
// 40 mm) in each ring and between the rings, clear cover at least cover_min
// on both faces of the wall) and carries every case; ties broken by fewer
// rings, then by one size in both rings, then by fewer bars, then by the
// larger clear spacing. The answer is proven on the space:
// every arrangement lighter than it, in that order, was checked and failed.
DesignOutcome SearchDesign(const DesignInput& section, std::span<const LoadCase> cases, const DesignSpace& space);

// "24 Ø25 + 16 Ø19 inner", with the wall where the search chose it.
std::string ArrangementText(const Arrangement& a, bool withWall);

// The space a search weighs, in words, for a sheet: the sizes, the rings,
// where the bars stand (by a cover or the section's d1), the walls, and the
// constraints with their limits and clauses.
std::string SpaceText(const DesignInput& section, const DesignSpace& space);
// The input's own bars in the arrangements' words ("12 Ø22 + 8 Ø16 inner");
// "none" where it gives none.
std::string GivenBarsText(const DesignInput& section);

// The design input of an arrangement in the section.
DesignInput WithArrangement(const DesignInput& section, const Arrangement& a);

// Every arrangement of the space that meets the constraints, in the order
// of the objective: the search's candidates, for a test to check by brute force.
std::vector<Arrangement> Arrangements(const DesignInput& section, const DesignSpace& space, std::string* why = nullptr);
// The same as the search reads them, each made as it is reached: the same
// list, which a test compares.
std::vector<Arrangement> ArrangementsAsSearched(const DesignInput& section, const DesignSpace& space);

}  // namespace silinder
