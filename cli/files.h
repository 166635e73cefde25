// SPDX-License-Identifier: MIT
#pragma once

#include "cli/drawing.h"
#include "cli/options.h"
#include "cli/output.h"

namespace silinder::cli {

// Files in the default.txt form, each a section: a report each (or a JSON
// object, or the interaction diagram), a sheet each where `drawings` is
// given. Returns the exit status.
int RunFiles(const Options& options, Drawings* drawings, Output& out, const MessageFn& message);

}  // namespace silinder::cli
