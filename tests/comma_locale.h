// SPDX-License-Identifier: MIT
#pragma once

#include <clocale>
#include <string>

namespace silinder::test {

// Switches the C locale to one that writes decimals with a comma, for as long
// as it lives. `active()` is false when no such locale is installed here.
class CommaLocale {
public:
    CommaLocale()
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        // POSIX names, then the Windows C runtime's.
        for (const char* name : {"de_DE.UTF-8", "id_ID.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8", "German_Germany.1252"}) {
            if (std::setlocale(LC_ALL, name)) {
                active_ = *std::localeconv()->decimal_point == ',';
                if (active_)
                    return;
            }
        }
        std::setlocale(LC_ALL, saved_.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

}  // namespace silinder::test
