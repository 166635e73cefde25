// SPDX-License-Identifier: MIT
#include "cli/sheet_names.h"

namespace silinder::cli {

std::string FileNameFor(std::string_view name)
{
    std::string out;
    for (const char ch : name) {
        const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                          ch == '.' || ch == '-' || ch == '_';
        out += safe ? ch : '_';
    }
    // No hidden files, no "." or "..".
    if (out.empty() || out.front() == '.')
        out.insert(0, "section");
    return out.substr(0, 100);
}

}  // namespace silinder::cli
