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
    // A drawing may go to standard output; the table of cases may not, the sections' rows do.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "cannot write " + path + ": it is not a regular file" +
               (option == "--cases" ? std::string(" (give a file)") : std::string(" (give - for standard output)"));
    return std::nullopt;
}

std::optional<std::string> SharedTarget(const std::vector<NamedOutput>& targets)
{
    // Standard output is the drawing build's to share out; folders take names of their own.
    const auto skipped = [](const std::string& p) {
        return p.empty() || p == "-" || p.back() == '/' || p.back() == '\\';
    };
    const auto normal = [](const std::string& p) {
        std::error_code ec;
        const std::filesystem::path a = std::filesystem::absolute(p, ec);
        return ec ? std::filesystem::path(p).lexically_normal() : a.lexically_normal();
    };
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const NamedOutput& a = targets[i];
        if (skipped(a.path))
            continue;
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const NamedOutput& b = targets[j];
            if (skipped(b.path))
                continue;
            if (normal(a.path) == normal(b.path) || SameFile(a.path, b.path))
                return a.option + " " + a.path + " and " + b.option + " " + b.path +
                       " name one file, and one would be lost; give each its own";
        }
    }
    return std::nullopt;
}

}  // namespace silinder::cli
