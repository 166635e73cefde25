// SPDX-License-Identifier: MIT
// A build without the drawings at all.
#include "cli/drawing.h"

namespace silinder::cli {

std::unique_ptr<Drawings> StartDrawings(const Options&, char**, const MessageFn& message)
{
    message("this silinder-cli was built without the drawings (Qt): --pdf, --svg and --png cannot be used");
    return nullptr;
}

}  // namespace silinder::cli
