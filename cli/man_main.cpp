// SPDX-License-Identifier: MIT
// silinder-cli-man PATH: writes silinder-cli's man page, made from its options, at PATH.
#include <cstdio>
#include <string>

#include "cli/options.h"
#include "store/input_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: silinder-cli-man PATH\n");
        return 2;
    }
    if (auto why = silinder::WriteWholeFile(argv[1], silinder::cli::ManPage(SILINDER_VERSION), {})) {
        std::fprintf(stderr, "silinder-cli-man: cannot write %s: %s\n", argv[1], why->c_str());
        return 1;
    }
    return 0;
}
