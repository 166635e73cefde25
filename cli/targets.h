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

// An output the run names, by its option: a file, `-` for standard output,
// or a folder ending in `/`.
struct NamedOutput {
    std::string option, path;
};

// Why the run's outputs cannot all be written, before anything is: two of
// them name one file (the same path, or one file through links), and one
// would be lost under the other. Folders and standard output are not
// compared here: each writes its own names in a folder, and the drawings
// share out standard output.
std::optional<std::string> SharedTarget(const std::vector<NamedOutput>& targets);

}  // namespace silinder::cli
