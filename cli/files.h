// SPDX-License-Identifier: MIT
#pragma once

#include "cli/drawing.h"
#include "cli/loads.h"
#include "cli/options.h"
#include "cli/output.h"

namespace silinder::cli {

// Files in the default.txt form, each a section: a report each (or a JSON
// object, or the interaction diagram), a sheet each where `drawings` is
// given. Returns the exit status.
// Each file's cases are those the options give (with --N as Pu) and those
// `loads` gives its name; their rows go to `cases`.
int RunFiles(const Options& options, Drawings* drawings, const Loads* loads, Output& out, Output& cases,
             const MessageFn& message);

}  // namespace silinder::cli
