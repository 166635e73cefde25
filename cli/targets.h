// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace silinder::cli {

// Why a file the run would write may not be written, before anything is: it
// is one of the inputs (the same file through any link), or it is no
// regular file (a FIFO, a device, a socket, which would be waited on or
// written into). Nothing where it may be written, or made.
std::optional<std::string> RefusedTarget(const std::string& option, const std::string& path,
                                         const std::vector<std::string>& inputs);

}  // namespace silinder::cli
