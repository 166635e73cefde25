// SPDX-License-Identifier: MIT
#pragma once

namespace silinder {

// Room ShortestChars needs.
inline constexpr int kShortestChars = 32;

// Writes at `first` the shortest text that reads back as v, exactly as
// std::to_chars(first, last, v) writes it, and returns its end. Zero and
// finite values of ordinary size (about 1e-30 to 1e17, without the zeros of a
// whole number before the point) are written here; the rest by std::to_chars.
char* ShortestChars(char* first, double v);

}  // namespace silinder
