// SPDX-License-Identifier: MIT
// A build without Qt's painter: a run that draws is the drawing build's.
#include "cli/drawing.h"
#include "cli/system.h"

namespace silinder::cli {

std::unique_ptr<Drawings> StartDrawings(const Options&, char** argv, const MessageFn& message)
{
    // Drawing needs Qt, which the plain runs should not load: the drawing
    // build of this program does the whole run.
    message(RunInstead(SILINDER_DRAW_HELPER, argv));
    return nullptr;
}

}  // namespace silinder::cli
