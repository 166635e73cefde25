// SPDX-License-Identifier: MIT
// What the two systems' file calls share: a replace whole, made of its steps.
#include "store/file_system.h"

#include <cerrno>

namespace silinder::os {

std::optional<std::string> ReplaceContents(const std::string& path, std::string_view text, WriteFn write,
                                           const ReplaceRules& rules, std::string* note)
{
    std::string error;
    auto r = BeginReplace(path, rules, error, note);
    if (!r)
        return error;
    errno = 0;
    const bool written = write(text.data(), 1, text.size(), ReplacementFile(*r)) == text.size();
    return FinishReplace(std::move(r), written, errno);
}

}  // namespace silinder::os
