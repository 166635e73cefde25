// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/design.h"
#include "analysis/design_input.h"
#include "analysis/result.h"
#include "analysis/slenderness.h"

namespace silinder {

// Against which direction of the bar patterns a case is checked: the one its
// moment bends in, the bars lying as the section's rotation says, or the
// weakest of all, where the bars' orientation is not known.
enum class Direction { given, weakest };

// The cases of one section checked one at a time, the section built once;
// its input must pass CheckDesignInput. Without `rayRatio` the ray's ratio,
// a search of its own, is left out; `guess`, a neutral-axis depth near the
// case's point (a like section's, mm), starts its search there and may move
// its result in the last digits.
class CaseChecker {
public:
    explicit CaseChecker(const DesignInput& in);
    // The section built turned to `rotation` at once, for a first case
    // checked there; its results may differ from the other's in the last digits.
    CaseChecker(const DesignInput& in, double rotation);
    // Another section, as CaseChecker(in, rotation) would check it, in this one's room.
    void reset(const DesignInput& in, double rotation);
    CaseResult check(const LoadCase& lc, Direction direction, bool rayRatio = true, double guess = -1);

private:
    DesignInput in_;
    DesignSection section_;
};

// Every case of a section, in the direction each bends in or against the
// weakest; the input's N plays no part. One result a case, in order: where
// the section fails CheckDesignInput, each is an error that says why.
std::vector<CaseResult> CheckCases(const DesignInput& in, std::span<const LoadCase> cases, Direction direction,
                                   bool rayRatio = true);

// The cases of a section that cannot be computed, each an error that says `why`.
std::vector<CaseResult> UncheckedCases(std::span<const LoadCase> cases, const std::string& why);

// The section as its governing case loads it, what a sheet of a section with
// cases describes: computed at the case's Pu with the bars turned to its
// direction, with the section's cases, their governing one and its design
// summary carried over. The section itself where no case governs or the
// governing one could not be checked.
SectionResult AtGoverningCase(const SectionResult& r);

// The case that governs: the largest ratio, a case that cannot be checked
// first of all; -1 for none.
int GoverningCase(std::span<const CaseResult> cases);
// Whether `a` governs over `b`: it ranks higher, as GoverningCase ranks them.
bool GovernsOver(const CaseResult& a, const CaseResult& b);

}  // namespace silinder
