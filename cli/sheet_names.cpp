// SPDX-License-Identifier: MIT
#include "cli/sheet_names.h"

#include <algorithm>
#include <array>

#include "store/ascii.h"

namespace silinder::cli {
namespace {

// The length of the UTF-8 sequence at s[i], 0 where it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    const auto ch = static_cast<unsigned char>(s[i]);
    const std::size_t len = ch < 0x80 ? 1 : ch >= 0xF0 && ch < 0xF5 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC2 ? 2 : 0;
    if (len == 0 || i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    return len;
}

// CON, PRN, AUX, NUL, COM1–9 and LPT1–9 name devices on Windows, with any extension.
bool reservedOnWindows(std::string_view name)
{
    const std::string stem = AsciiLower(name.substr(0, name.find('.')));
    static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
    if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end())
        return true;
    return stem.size() == 4 && (stem.rfind("com", 0) == 0 || stem.rfind("lpt", 0) == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

}  // namespace

std::string FileNameFor(std::string_view name)
{
    constexpr std::size_t kMaxBytes = 120;
    constexpr std::string_view kUnsafe = "/\\:*?\"<>|";
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t len = utf8Length(name, i);
        const auto ch = static_cast<unsigned char>(name[i]);
        const bool bad = len == 0 || ch < 0x20 || ch == 0x7F || kUnsafe.find(name[i]) != std::string_view::npos;
        const std::size_t take = bad ? 1 : len;
        if (out.size() + (bad ? 1 : len) > kMaxBytes)
            break;  // cut at a character's boundary
        if (bad)
            out += '_';
        else
            out.append(name.substr(i, take));
        i += take;
    }
    // Windows drops a trailing dot or blank from a name.
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.back() = '_';
    // No hidden files, no "." or "..", no device names.
    if (out.empty() || out.front() == '.' || reservedOnWindows(out))
        out.insert(0, "section");
    return out;
}

std::string SheetNames::take(const std::string& wanted, bool& renamed)
{
    std::string name = wanted;
    int& k = next_.try_emplace(AsciiLower(wanted), 2).first->second;
    if (used_.count(AsciiLower(name))) {
        do
            name = wanted + "-" + std::to_string(k++);
        while (used_.count(AsciiLower(name)));
    }
    used_.insert(AsciiLower(name));
    renamed = name != wanted;
    return name;
}

}  // namespace silinder::cli
