// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "analysis/design_search.h"
#include "analysis/result.h"

// Design mode: the lightest arrangement of bars for each section, written as
// ordinary sections rows that can be checked again.
namespace silinder::cli {

// The columns of a design row, each after `separator`: the section as the
// check reads it, then what the search found.
std::string DesignCsvHeader(char separator);

// The rows of one section's search: the chosen arrangement (rank 1) and the
// alternatives, or one row that says that nothing passes, with the nearest
// arrangement, its ratio and what bound it, or why the search could not run.
void AppendDesignRows(std::string& out, std::string_view name, const DesignInput& section, const DesignOutcome& o,
                      char separator);

// The text report of one section's search.
void AppendDesignReport(std::string& out, std::string_view title, const DesignInput& section, const DesignOutcome& o);

// The chosen arrangement computed as the check computes it, every case
// checked, with the search's summary: what its sheet shows.
SectionResult DesignedResult(const DesignInput& section, const DesignOutcome& o, std::span<const LoadCase> cases,
                             Direction direction);

// "24 Ø25 + 16 Ø19 inner", with the wall where the search chose it.
std::string ArrangementText(const Arrangement& a, bool withWall);

// One line that says what the search found, for standard error; empty when
// the chosen arrangement passes.
std::string DesignMessage(const DesignOutcome& o);

}  // namespace silinder::cli
