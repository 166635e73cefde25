// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "analysis/design.h"
#include "analysis/design_input.h"
#include "analysis/design_search.h"
#include "analysis/load_cases.h"
#include "analysis/penampang.h"
#include "analysis/result.h"

namespace silinder {

// The choice of analysis. A section that gives no design input and lies
// within the window's limits keeps the window's solver and its bits, with the
// detailing warnings and, when `weakest`, the weakest direction beside them;
// every other section goes to the design engine. `p` holds the seven inputs
// and receives the window's results.
SectionResult ComputeSection(Penampang& p, const GivenDesign& design, bool weakest);

// How a check runs: with the weakest direction beside the section's own
// (the sheets draw it), its cases against their own direction or the weakest,
// and whether the ray's ratio is wanted (the case table and JSON print it).
struct CheckRun {
    bool weakest = false;
    Direction direction = Direction::given;
    bool rayRatio = false;
};

// The check of one section as silinder-cli's files and batch rows and the
// workspace run it: computed as ComputeSection computes it, then its cases
// checked into it as CheckSectionCases checks them.
SectionResult RunCheck(Penampang& p, const GivenDesign& design, std::span<const LoadCase> cases, const CheckRun& run);

// A design as every front end runs it: the search over `space`, then, where
// `chosen` asks, the chosen arrangement computed as the check computes it,
// its weakest direction and every case checked in `direction`, with the
// search's summary: what its sheet and its case rows show. Where nothing was
// chosen, the result holds the cases unchecked, each saying why.
struct DesignRun {
    DesignOutcome outcome;
    SectionResult result;
};
DesignRun RunDesign(const DesignInput& section, std::span<const LoadCase> cases, const DesignSpace& space,
                    Direction direction, bool chosen);

// What a search found, in one line for a message: why nothing was chosen,
// with the arrangement that came nearest; empty where it chose one.
std::string DesignMessage(const DesignOutcome& o);

// Checks the load cases of a computed section into its result: every case,
// the governing one, and where one fails, its failed checks as the result's
// error, naming the case.
// The ray's ratio, a search of its own, only where `rayRatio`: the case table
// and JSON print it, nothing else does.
void CheckSectionCases(SectionResult& r, std::span<const LoadCase> cases, Direction direction, bool rayRatio);

// The same, each case given to `each` as it is checked, and only the
// governing one kept in the result: for a batch whose rows print no case of
// their own, so that a section of a million cases holds one.
void CheckSectionCasesFolded(SectionResult& r, std::span<const LoadCase> cases, Direction direction, bool rayRatio,
                             const std::function<void(const CaseResult&)>& each);

// Each case of the section checked as CheckSectionCases checks it, given to
// `each` in order (to keep, if it will) and kept by none: a second pass over
// a section whose cases are too many to keep (JSON writes every case after
// the section's verdict).
void CheckEachCase(const SectionResult& r, std::span<const LoadCase> cases, Direction direction, bool rayRatio,
                   const std::function<void(CaseResult&&)>& each);

// An interaction diagram as every front end runs it: the section's inputs
// checked, then its curve and named points; the reason where the inputs
// cannot make one.
struct DiagramRun {
    std::optional<std::string> error;
    Diagram diagram;
};
DiagramRun RunDiagram(const DesignInput& in);

// What a sheet or a drawing shows of a computed section, computed before it
// is drawn: the section as its governing case loads it (AtGoverningCase),
// and its interaction diagram (none where its inputs cannot make one).
struct Drawable {
    SectionResult result;
    Diagram diagram;
};
Drawable DrawableOf(const SectionResult& r);

}  // namespace silinder
