// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

#include "cli/drawing.h"
#include "cli/loads.h"
#include "cli/options.h"
#include "cli/output.h"

namespace silinder::cli {

// A CSV batch: the header names the inputs in any order, each row is a
// section. Writes the rows with their results (CSV, or JSON Lines with
// `json`), or their interaction diagrams, says what is wrong with a row
// through `told` (standard error's lines), draws each computed section's
// sheet where `drawings` is given, and returns the exit status.
// With `loads`, each section's cases are checked too, and their rows go to
// `cases` (the table of cases).
int RunCsv(std::FILE* in, const std::string& name, const Options& options, Drawings* drawings, const Loads* loads,
           Output& out, Output& cases, Output& told);

}  // namespace silinder::cli
