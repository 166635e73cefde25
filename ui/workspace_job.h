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
// interaction diagram). Standard C++: the workspace runs it on a worker.
struct Evaluation {
    std::vector<ProjectFault> faults;  // texts that cannot be used: nothing is computed
    SectionResult result;              // with every case
    SheetData sheet;
    bool computed() const { return faults.empty(); }
};
Evaluation Evaluate(const Project& project, const std::string& title);

// The sheet's identity of a project's texts, each on one line.
Identity IdentityOf(const Project& project);

}  // namespace silinder
