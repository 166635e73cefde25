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

// An option of a design search's space, declared once: the options, their
// help and man page, a project's "design" keys and the workspace's form are
// made from this table.
struct SearchField {
    std::string_view key;       // its option is --key, its project key key
    std::string_view value;     // what it takes, as the help names it; none for a switch
    std::string_view label;     // the workspace's label
    std::string_view meaning;   // the help's, and the workspace's tip
    std::string_view standard;  // what the search takes where it is not given
    bool list = false;          // a comma-separated list of numbers
};

inline constexpr SearchField kSearchFields[] = {
    {"bars", "LIST", "bar sizes (mm)", "bar diameters to try, mm, comma-separated", "16,19,22,25,29,32,36", true},
    {"t", "LIST", "walls t (mm)", "wall thicknesses to try, mm, comma-separated", "the section's t", true},
    {"rings", "1|2", "rings", "2: arrangements with an inner ring too", "1"},
    {"cover", "MM", "clear cover (mm)",
     "clear cover to the bars (to the ties with dtie): each size's centres at d1 = cover + dtie + dbar/2, the "
     "inner ring as far from the hole",
     "the section's d1, d2"},
    {"alternatives", "N", "alternatives", "the next N passing arrangements after the chosen one", "0"},
    {"max-arrangements", "N", "arrangements at most",
     "check at most the N lightest arrangements; where none of them passes, the row says the bound was reached. "
     "A space of millions is read in windows of steel area, a few million at a time, so its memory stays bounded",
     "all"},
    {"mixed-sizes", "", "mixed sizes", "with --rings 2, an inner ring of another size too", "both rings take one size"},
};
// A project keeps the first five.
inline constexpr std::size_t kProjectSearchFields = 5;

// Sets an option of a design search's space from its text (--bars 25,29,
// and the others of kSearchFields; a switch takes no text); the reason,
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
