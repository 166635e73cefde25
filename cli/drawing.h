// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analysis/result.h"
#include "cli/options.h"

namespace silinder::cli {

// The sheets and drawings of a run. The drawing build of silinder-cli draws
// them with Qt's painter (drawing_qt.cpp); a build without it hands a run that
// draws to the drawing build (drawing_helper.cpp), or says that it cannot
// (drawing_none.cpp).
class Drawings {
public:
    virtual ~Drawings() = default;

    // Draws the sheet or drawings of one computed section: `name` names its
    // file in a folder, `source` is the input it came from. The reason on failure.
    virtual std::optional<std::string> draw(const std::string& name, const std::string& source,
                                            const SectionResult& result) = 0;
};

// What the run needs to draw as `options` ask. Nothing, after a message, when
// this build cannot draw; where the drawing build can take the whole run
// (argv), it does, and this does not return.
std::unique_ptr<Drawings> StartDrawings(const DrawOptions& options, char** argv, const MessageFn& message);

}  // namespace silinder::cli
