// SPDX-License-Identifier: MIT
#include "store/nearest.h"

#include <algorithm>
#include <numeric>

#include "store/ascii.h"

namespace silinder {
namespace {

// Levenshtein's distance, one row at a time.
std::size_t edits(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> Nearest(std::string_view word, const std::vector<std::string>& names)
{
    const std::string w = AsciiLower(word);
    const std::size_t allowed = std::max<std::size_t>(1, w.size() / 3);
    std::optional<std::string> best;
    std::size_t bestEdits = allowed + 1;
    for (const std::string& name : names) {
        if (name.empty())
            continue;  // a blank column is nothing to mean
        const std::size_t d = edits(w, AsciiLower(name));
        if (d == 0)
            return std::nullopt;
        if (d < bestEdits)
            best = name, bestEdits = d;
    }
    return best;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& names)
{
    const auto near = Nearest(word, names);
    return near ? "; did you mean " + *near + "?" : std::string();
}

}  // namespace silinder
