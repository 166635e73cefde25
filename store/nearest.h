// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The name a misspelt one was most likely meant to be, for a message's "did
// you mean …?".
namespace silinder {

// Of `names`, the one nearest `word` by edits of one letter (without regard
// to case), where it is near enough to be meant: at most one edit for a word
// of up to four letters, a third of its letters beyond. Nothing otherwise,
// or for `word` itself.
std::optional<std::string> Nearest(std::string_view word, const std::vector<std::string>& names);

// "; did you mean X?" for the nearest name, or nothing.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& names);

}  // namespace silinder
