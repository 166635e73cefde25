// SPDX-License-Identifier: MIT
// silinder-cli's options on any arguments (one a line): parsing ends with
// options or a message, never both and never neither; what it takes is
// within its rules; --help and the man page are made from the same list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace silinder;
    std::vector<std::string> args{"silinder-cli"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    args.push_back(arg);
    int messages = 0;
    const auto options = cli::ParseOptions(args, [&](const std::string& m) {
        if (m.empty())
            std::abort();
        ++messages;
    });
    if (options.has_value() == (messages > 0))
        std::abort();
    if (options) {
        if (options->jobs < 0 || options->jobs > 1024)
            std::abort();
        if (options->inputs.empty() && !options->csv)
            std::abort();
        const DesignSpace& space = options->search.space;
        if (space.rings != 1 && space.rings != 2)
            std::abort();
        if (space.alternatives < 0 || space.alternatives > 100 || space.maxChecked < 0)
            std::abort();
        for (const double d : space.bars) {
            if (!(d > 0))
                std::abort();
        }
        // Options of one kind of run only with it: a search's with --design.
        if (options->run != cli::Run::design && (!space.bars.empty() || !space.walls.empty() || space.mixedSizes))
            std::abort();
        // The title block takes no control character into a sheet.
        for (const auto& [name, member] : kIdentityFields) {
            for (const char c : options->draw.identity.*member) {
                if (static_cast<unsigned char>(c) < 0x20)
                    std::abort();
            }
        }
    }
    return 0;
}
