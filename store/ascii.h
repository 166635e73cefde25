// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace silinder {

// Letters A to Z in the other case, every other byte as it is: names and
// headers compare without regard to case whatever the locale, and UTF-8 stays
// whole.
inline char AsciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }
inline char AsciiUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

inline std::string AsciiLower(std::string_view s)
{
    std::string out(s);
    for (char& ch : out)
        ch = AsciiLower(ch);
    return out;
}

inline std::string AsciiUpper(std::string_view s)
{
    std::string out(s);
    for (char& ch : out)
        ch = AsciiUpper(ch);
    return out;
}

}  // namespace silinder
