// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Numbers as text, whatever the locale, named by what the text is for. Every
// one is the text std::to_chars writes (faster paths where they give the same
// bytes); the period is the decimal separator.
namespace silinder {

// The shortest text that reads back as v, as std::to_chars writes it
// ("242.04035390292225", "1e+300", "inf"): the batch's numbers and the
// values in messages.
void AppendShortest(std::string& out, double v);
std::string ShortestText(double v);

// From here up a double holds no fraction (2^53 is about 9.0e15): fixed
// digits past it are noise, and a report writes such a number short instead.
inline constexpr double kFixedDigitsEnd = 1e16;

// v with a fixed number of decimals, the decimal nearest v (ties to even),
// without a minus sign in front of a value that rounds to zero ("0.00", not
// "-0.00"); "inf", "-inf" or "nan" where v is not finite: reports and sheets.
void AppendFixed(std::string& out, double v, int decimals);
std::string FixedText(double v, int decimals);

// An input as default.txt and the window's fields hold it: at most 15
// significant digits, no trailing zeros, no point for a whole value, a zero
// before the point below 1 (0.5); magnitudes from 1e21 up and below 1e-20 in
// the exponent form (1.5E+21); "inf", "-inf" or "nan" where v is not finite.
std::string FileNumberText(double v);

// The window's moment, "00.00": two decimals, at least two integer digits, a
// minus sign in front of a negative value that does not round to zero.
std::string MomentText(double mn);

}  // namespace silinder
