// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/design_input.h"
#include "analysis/design_search.h"

namespace silinder {

// Sets a design field from its text, in a cell, an option, a project file
// or the workspace's form; the reason, with the text, when the text is not
// one of its values. `decimal` is the decimal separator a number may also use.
std::optional<std::string> SetDesignField(DesignInput& in, const DesignField& field, std::string_view text,
                                          char decimal);

// Sets an option of a design search's space from its text (--bars 25,29,
// --t, --rings, --cover, --alternatives, --max-arrangements); the reason,
// naming the option and the text, when it is not one of its values.
std::optional<std::string> SetSearchOption(DesignSpace& space, std::string_view option, std::string_view value);

// Why a cell is not a number: its text, and the decimal separator where a
// comma suggests one.
std::string NotANumber(std::string_view text, char decimal);

// A text for a message: quoted, and cut when it is long.
std::string Quoted(std::string_view text);

// Blanks and tabs off both ends.
std::string_view Trim(std::string_view s);

// A text for one line of a title block: each line break, tab or other
// control character a blank, so that a multi-line cell or option reads as
// words that wrap, and no control character reaches a document.
std::string OneLine(std::string_view s);

}  // namespace silinder
