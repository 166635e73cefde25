// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace silinder {

// Text to number, as typed into a field or stored in a file: blanks and tabs
// anywhere are ignored, and the value is the longest leading decimal number
// (sign, digits, a period with fraction digits, an exponent E or e with sign and
// digits). Anything else ends the number; no number at all gives 0. A number
// beyond the range of a double reads as infinite. Independent of the locale.
double TextToNumber(std::string_view text);

// A cell of a batch, strictly: blanks and tabs before and after are allowed,
// and the rest must be one whole decimal number (optional sign, digits with
// an optional decimal separator, an optional exponent E or e with sign and
// digits), nothing before or after it. `decimal` is the separator, '.' or
// ','; with ',' the period is accepted too. Nothing when the text is not such
// a number; a number beyond the range of a double is infinite.
std::optional<double> ParseNumber(std::string_view text, char decimal = '.');

}  // namespace silinder
