// SPDX-License-Identifier: MIT
#include "cli/targets.h"

#include <filesystem>

#include "store/input_file.h"

namespace silinder::cli {

std::optional<std::string> RefusedTarget(const std::string& option, const std::string& path,
                                         const std::vector<std::string>& inputs)
{
    for (const std::string& input : inputs) {
        if (SameFile(path, input))
            return option + " " + path + " is one of the inputs; it is not written over (give another file)";
    }
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "cannot write " + path + ": it is not a regular file (give - for standard output)";
    return std::nullopt;
}

}  // namespace silinder::cli
