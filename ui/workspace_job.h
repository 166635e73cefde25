// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "analysis/result.h"
#include "report/sheet.h"
#include "store/project_file.h"

namespace silinder {

// A project computed as silinder-cli computes a file: its inputs read by the
// same rules, the section by the same choice of analysis with its weakest
// direction, every case checked in its own direction, and the sheet's data
// as the sheet would have it (the section at the governing case, the
// interaction diagram). Where the plastic hinge's inputs are given, its
// moment–curvature at the governing case's Pu, as silinder-cli --mphi gives
// it for that case. Standard C++: the workspace runs it on a worker.
struct Evaluation {
    std::vector<ProjectFault> faults;  // texts that cannot be used: nothing is computed
    SectionResult result;              // with every case
    SheetData sheet;                   // with the plastic hinge where its inputs are given
    std::string hingeCase;             // the case the hinge is analysed at; empty for the section's own N
    std::string hingeError;            // why the hinge has no curve
    bool computed() const { return faults.empty(); }
};
Evaluation Evaluate(const Project& project, const std::string& title);

// The sheet's identity of a project's texts, each on one line.
Identity IdentityOf(const Project& project);

}  // namespace silinder
