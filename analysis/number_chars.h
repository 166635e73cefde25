// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Numbers as text, byte for byte what std::to_chars writes, whatever the
// locale: the analysis's messages, the batch's columns and every report take
// them from here.
namespace silinder {

// Room ShortestChars needs.
inline constexpr int kShortestChars = 32;

// Writes at `first` the shortest text that reads back as v, exactly as
// std::to_chars(first, last, v) writes it, and returns its end. Zero and
// finite values of ordinary size (about 1e-30 to 1e17, without the zeros of a
// whole number before the point) are written here; the rest by std::to_chars.
char* ShortestChars(char* first, double v);
std::string ShortestText(double v);

// Writes at `first` v with a fixed number of decimals and a period, exactly as
// std::to_chars(…, std::chars_format::fixed, decimals) writes it: the decimal
// nearest v, ties to even; up to three decimals of a value below 2^53 are
// rounded here, the rest by std::to_chars. Room for 400 characters at `first`
// is enough for any double and up to 80 decimals.
char* FixedChars(char* first, double v, int decimals);
std::string FixedDecimals(double v, int decimals);

}  // namespace silinder
