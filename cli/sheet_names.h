// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace silinder::cli {

// A name that is safe as a file name: letters, digits, '.', '-' and '_'.
std::string FileNameFor(std::string_view name);

}  // namespace silinder::cli
