// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace silinder::cli {

// A name that is safe as a file name on Linux and on Windows: letters of any
// script are kept (UTF-8), and only what a file name cannot hold is replaced
// by '_': a path separator, the characters Windows refuses (: * ? " < > |),
// control characters, bytes that are not UTF-8, a trailing dot or blank.
// A hidden name, ".", "..", an empty name and the names Windows reserves for
// devices (CON, NUL, COM1 …) get "section" in front; at most 120 bytes.
std::string FileNameFor(std::string_view name);

// The file names of one run's sheets: each section its own. A name that an
// earlier section of the run took (letters compared without case, as Windows
// and macOS compare them) gets -2, -3 … before its extension.
class SheetNames {
public:
    // The name for `wanted` (already safe); `renamed` tells whether it is another.
    std::string take(const std::string& wanted, bool& renamed);

private:
    std::set<std::string> used_;
    // For each name asked for (in lower case), the number its next copy
    // tries first: the ones below it are taken, so many sections of one
    // name are named in one step each.
    std::map<std::string, int> next_;
};

}  // namespace silinder::cli
